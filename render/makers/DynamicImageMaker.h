// Frame operations of the dynamic text effects: rotation about the centre and resizing by a
// number of pixels. Both give new 32-bit ARGB frames that belong to the caller.
#pragma once

#include "core/types/TLedBitmap.h"

#include <QImage>

#include <memory>

class DynamicImageMaker
{
public:
    DynamicImageMaker() = delete;

    // A frame of the image's size on the colour filter's background colour, with the image
    // drawn rotated by `angle` degrees (clockwise on the screen) about (width div 2,
    // height div 2), nearest neighbour. Parts turned out of the frame are lost. Null for null.
    static std::unique_ptr<TLedBitmap> Rotate(const QImage* image, float angle);
    // A frame of (width + dx) x (height + dy) with the whole image stretched into it, nearest
    // neighbour; negative dx or dy shrink. Null for null, and for a size that is not positive.
    static std::unique_ptr<TLedBitmap> ResizeBy(const QImage* image, int dx, int dy);
};
