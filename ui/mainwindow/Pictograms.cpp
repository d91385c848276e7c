// The line pictograms of the tool bar and the tree.
#include "ui/mainwindow/Pictograms.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace Pictograms {

namespace {

// Drawing in a unit square: (0, 0) top left, (1, 1) bottom right.
class Unit
{
public:
    // Holds a reference to the painter and a copy of the box. Every coordinate is a fraction of
    // the box.
    Unit(QPainter& painter, const QRectF& box) : p(painter), mBox(box) {}

    QPointF At(qreal x, qreal y) const
    {
        // For a box at (10, 20) sized 32 x 32, At(0.5, 0.25) gives (26, 28).
        return {mBox.left() + x * mBox.width(), mBox.top() + y * mBox.height()};
    }
    // Built from its two corners, so a fractional width and height scale like positions.
    QRectF Rect(qreal x, qreal y, qreal w, qreal h) const { return {At(x, y), At(x + w, y + h)}; }
    // Scales by the width only. Radii and pen widths stay round and even only in a square box.
    qreal Size(qreal v) const { return v * mBox.width(); }
    void Line(qreal x1, qreal y1, qreal x2, qreal y2) const { p.drawLine(At(x1, y1), At(x2, y2)); }
    // The first point moves the path and each later one draws a line to it. With `closed` the last
    // point is joined to the first. An empty list draws an empty path.
    void Poly(std::initializer_list<QPointF> points, bool closed) const
    {
        QPainterPath path;
        bool first = true;
        for (const QPointF& point : points) {
            const QPointF at = At(point.x(), point.y());
            if (first)
                path.moveTo(at);
            else
                path.lineTo(at);
            first = false;
        }
        if (closed)
            path.closeSubpath();
        p.drawPath(path);
    }
    // Clock hands from the centre (cx, cy) at the given hours and minutes.
    void Hands(qreal cx, qreal cy, qreal r, qreal hour, qreal minute) const
    {
        const auto hand = [&](qreal turns, qreal length) {
            // Angle 0 points up. x uses sin and y subtracts cos because y grows downward. For
            // example, hour 3 gives 0.25 turns, a = π/2, and the hand points right.
            const qreal a = turns * 2 * std::numbers::pi;
            Line(cx, cy, cx + length * std::sin(a), cy - length * std::cos(a));
        };
        // The hour hand is half the radius and the minute hand 0.8 of it. The hour hand does not
        // move on with the minutes.
        hand(hour / 12.0, r * 0.5);
        hand(minute / 60.0, r * 0.8);
    }

    QPainter& p;

private:
    QRectF mBox;
};

} // namespace

void DrawToolTile(QPainter& painter, const QColor& color)
{
    // The gradient runs top to bottom over a fixed 48 pixels, whatever the painter's transform.
    // The tile spans 3.5 to 44.5, a margin of 3.5 on each side.
    QLinearGradient gradient(0, 0, 0, 48);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color.darker(120));
    painter.setBrush(gradient);
    painter.setPen(QPen(color.darker(160), 1));
    painter.drawRoundedRect(QRectF(3.5, 3.5, 41, 41), 8, 8);
}

void Draw(QPainter& painter, Kind kind, const QRectF& box, const QColor& ink)
{
    // Saved and restored so the pen, brush and antialiasing set here do not stay on the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Unit u(painter, box);
    // The stroke is 8% of the box width, but never under 1.2. A 16-wide box gives 1.28; a 12-wide
    // one would give 0.96 and gets 1.2.
    QPen pen(ink, std::max<qreal>(1.2, u.Size(0.08)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Shapes are outlines by default. The cases that fill set an ink brush, and restore undoes it.
    painter.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::Screen:
        // A display on its stand.
        painter.drawRect(u.Rect(0.1, 0.18, 0.8, 0.5));
        u.Line(0.5, 0.68, 0.5, 0.84);
        u.Line(0.3, 0.84, 0.7, 0.84);
        break;
    case Kind::Program:
        // A list of pages: three stacked sheets.
        painter.drawRect(u.Rect(0.28, 0.14, 0.56, 0.5));
        // Each back sheet is an L offset down and left from the one before, the front sheet a full
        // rectangle.
        u.Poly({{0.2, 0.24}, {0.2, 0.72}, {0.74, 0.72}}, false);
        u.Poly({{0.12, 0.34}, {0.12, 0.82}, {0.64, 0.82}}, false);
        break;
    case Kind::Background:
        // A frame with moving waves.
        painter.drawRect(u.Rect(0.1, 0.16, 0.8, 0.68));
        for (qreal y : {0.4, 0.62}) {
            QPainterPath wave;
            wave.moveTo(u.At(0.16, y));
            wave.cubicTo(u.At(0.32, y - 0.14), u.At(0.42, y + 0.14), u.At(0.5, y));
            wave.cubicTo(u.At(0.6, y - 0.14), u.At(0.7, y + 0.14), u.At(0.84, y));
            painter.drawPath(wave);
        }
        break;
    case Kind::Text:
        // Lines of text beside a capital T made of strokes.
        u.Line(0.12, 0.2, 0.5, 0.2);
        u.Line(0.31, 0.2, 0.31, 0.8);
        for (qreal y : {0.4, 0.6, 0.8})
            u.Line(0.6, y, 0.88, y);
        break;
    case Kind::Picture:
        // A framed landscape: a sun over a mountain.
        painter.drawRect(u.Rect(0.1, 0.16, 0.8, 0.68));
        // Centre and two radii; both use the width-based size.
        painter.drawEllipse(u.At(0.68, 0.34), u.Size(0.07), u.Size(0.07));
        u.Poly({{0.14, 0.78}, {0.4, 0.44}, {0.58, 0.66}, {0.68, 0.56}, {0.86, 0.78}}, false);
        break;
    case Kind::FlashText:
        // A sparkle over a line of text.
        u.Poly({{0.5, 0.08},
                {0.58, 0.3},
                {0.8, 0.38},
                {0.58, 0.46},
                {0.5, 0.68},
                {0.42, 0.46},
                {0.2, 0.38},
                {0.42, 0.3}},
               true);
        u.Line(0.16, 0.84, 0.84, 0.84);
        break;
    case Kind::Clock:
        // A digital clock: a box with a colon between two digits.
        painter.drawRoundedRect(u.Rect(0.08, 0.26, 0.84, 0.48), u.Size(0.08), u.Size(0.08));
        // The left shape is open on its left side. The right one is closed by repeating its first
        // point rather than by closeSubpath.
        u.Poly({{0.2, 0.38}, {0.36, 0.38}, {0.36, 0.62}, {0.2, 0.62}}, false);
        u.Poly({{0.64, 0.38}, {0.8, 0.38}, {0.8, 0.62}, {0.64, 0.62}, {0.64, 0.38}}, false);
        // The ink brush fills the two dots of the colon and stays on until the case ends.
        painter.setBrush(ink);
        painter.drawEllipse(u.At(0.5, 0.42), u.Size(0.03), u.Size(0.03));
        painter.drawEllipse(u.At(0.5, 0.58), u.Size(0.03), u.Size(0.03));
        break;
    case Kind::Watch:
        // A clock face with its hands.
        painter.drawEllipse(u.At(0.5, 0.5), u.Size(0.38), u.Size(0.38));
        // The hands read ten past ten.
        u.Hands(0.5, 0.5, 0.38, 10, 10);
        break;
    case Kind::Timer:
        // A stopwatch.
        painter.drawEllipse(u.At(0.5, 0.56), u.Size(0.32), u.Size(0.32));
        u.Line(0.5, 0.1, 0.5, 0.24);
        u.Line(0.4, 0.1, 0.6, 0.1);
        u.Line(0.5, 0.56, 0.64, 0.42);
        break;
    case Kind::Temperature:
        // A thermometer.
        painter.drawRoundedRect(u.Rect(0.42, 0.1, 0.16, 0.56), u.Size(0.08), u.Size(0.08));
        painter.setBrush(ink);
        painter.drawEllipse(u.At(0.5, 0.76), u.Size(0.14), u.Size(0.14));
        break;
    case Kind::Delete:
        // A waste bin.
        u.Line(0.16, 0.24, 0.84, 0.24);
        u.Poly({{0.4, 0.24}, {0.42, 0.12}, {0.58, 0.12}, {0.6, 0.24}}, false);
        u.Poly({{0.24, 0.24}, {0.3, 0.88}, {0.7, 0.88}, {0.76, 0.24}}, false);
        u.Line(0.42, 0.4, 0.43, 0.74);
        u.Line(0.58, 0.4, 0.57, 0.74);
        break;
    case Kind::SetTime: {
        // A clock face in a turning arrow.
        painter.drawEllipse(u.At(0.5, 0.52), u.Size(0.26), u.Size(0.26));
        // The hands read three o'clock: the hour hand right, the minute hand up.
        u.Hands(0.5, 0.52, 0.26, 3, 0);
        const QRectF ring = u.Rect(0.1, 0.12, 0.8, 0.8);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This
        // arc starts at 100° and sweeps 250°.
        painter.drawArc(ring, 100 * 16, 250 * 16);
        // The arrowhead sits at the arc's open end near the top.
        u.Poly({{0.36, 0.04}, {0.46, 0.13}, {0.35, 0.21}}, false);
        break;
    }
    case Kind::Brightness:
        // A sun.
        painter.drawEllipse(u.At(0.5, 0.5), u.Size(0.17), u.Size(0.17));
        for (int i = 0; i < 8; ++i) {
            // There are eight rays, one every 45°. Each runs from radius 0.27 to 0.4, clear of the
            // 0.17 disc.
            const qreal a = i * std::numbers::pi / 4;
            u.Line(0.5 + 0.27 * std::cos(a), 0.5 + 0.27 * std::sin(a), 0.5 + 0.4 * std::cos(a),
                   0.5 + 0.4 * std::sin(a));
        }
        break;
    case Kind::OnOff:
        // The power sign.
        painter.drawArc(u.Rect(0.16, 0.18, 0.68, 0.68), 125 * 16, 290 * 16);
        u.Line(0.5, 0.1, 0.5, 0.48);
        break;
    case Kind::SearchCard:
        // A magnifier over a card.
        painter.drawRect(u.Rect(0.08, 0.12, 0.58, 0.42));
        painter.drawEllipse(u.At(0.56, 0.56), u.Size(0.2), u.Size(0.2));
        u.Line(0.7, 0.7, 0.9, 0.9);
        break;
    case Kind::Preview:
        // Play.
        painter.setBrush(ink);
        u.Poly({{0.3, 0.18}, {0.8, 0.5}, {0.3, 0.82}}, true);
        break;
    case Kind::Send:
        // An arrow into the card's box.
        painter.drawRect(u.Rect(0.56, 0.22, 0.34, 0.56));
        u.Line(0.08, 0.5, 0.48, 0.5);
        u.Poly({{0.34, 0.34}, {0.5, 0.5}, {0.34, 0.66}}, false);
        break;
    case Kind::Usb:
        // The USB trident.
        u.Line(0.5, 0.2, 0.5, 0.78);
        // The filled brush serves only the arrowhead and the base dot. It is cleared before the
        // branches so the round and square ends are outlines.
        painter.setBrush(ink);
        u.Poly({{0.42, 0.22}, {0.5, 0.08}, {0.58, 0.22}}, true);
        painter.drawEllipse(u.At(0.5, 0.84), u.Size(0.08), u.Size(0.08));
        painter.setBrush(Qt::NoBrush);
        u.Poly({{0.5, 0.62}, {0.28, 0.48}, {0.28, 0.36}}, false);
        u.Poly({{0.5, 0.54}, {0.72, 0.42}, {0.72, 0.32}}, false);
        painter.drawEllipse(u.At(0.28, 0.32), u.Size(0.05), u.Size(0.05));
        painter.drawRect(u.Rect(0.67, 0.22, 0.1, 0.1));
        break;
    }
    // Undoes every pen, brush and hint change made for the pictogram.
    painter.restore();
}

} // namespace Pictograms
