// The pictures of the tool buttons and the project tree's nodes, drawn in code as simple line
// pictograms (a clock face, a sun, a magnifier ...): they hold no letters, so they read the
// same in every language.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace Pictograms {

enum class Kind
{
    Screen,
    Program,
    Background,
    Text,
    Picture,
    FlashText,
    Clock,
    Watch,
    Timer,
    Temperature,
    Delete,
    SetTime,
    Brightness,
    OnOff,
    SearchCard,
    Preview,
    Send,
    Usb,
};

// Draws the pictogram of `kind` with `ink` lines into the square `box`.
void Draw(QPainter& painter, Kind kind, const QRectF& box, const QColor& ink = Qt::white);

// Draws the shaded, rounded tile of a 48 x 48 tool button picture in `color`.
void DrawToolTile(QPainter& painter, const QColor& color);

} // namespace Pictograms
