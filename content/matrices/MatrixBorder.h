// What a region's or a program's flash border asks of a matrix, and where its pattern images
// come from.
#pragma once

#include "core/types/TLedBitmap.h"

#include <QList>

#include <functional>

struct FlashBorderSettings
{
    bool Enabled = false;
    // The border's width in pixels: the height of its pattern.
    int Width = 0;
    int StyleIndex = 0;
    // The style belongs to the one-colour family.
    bool OneColorStyle = false;
    int Speed = 0;
    // The direction code of the border (0 .. 5).
    int Direction = 0;
};

// The border pattern in four orientations for (width, style index, one-colour family).
using BorderImageSource =
    std::function<QList<TLedBitmap>(int width, int styleIndex, bool oneColorStyle)>;
