// The analogue dial of a watch screen. Everything is drawn without smoothing so that each pixel
// is a hand's colour or the background.
#include "render/makers/TWatchMaker.h"

#include "core/color/TColorFilter.h"
#include "render/makers/ClockMaker.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The colour every frame is filled with before drawing, and the colour an invisible hand is drawn
// in by MakeHandFrames.
QColor Background()
{
    return TColorFilter::DefaultBackgroundColor().ToQColor();
}

QColor ColorOf(quint32 color)
{
    return TLedColor::Create(color).ToQColor();
}

// A one-pixel pen. Cosmetic, because a non-cosmetic pen under a rotation is stroked as a shape
// whose edge pixels come out at less than full coverage, which would blend into the ground.
QPen OnePixelPen(quint32 color)
{
    QPen pen(ColorOf(color), 1);
    pen.setCosmetic(true);
    return pen;
}

// Radians clockwise from twelve: 30 degrees per hour plus half a degree per minute, with hour
// taken modulo 12. For example, hour 15 and minute 30 give (3 + 0.5) * 30 = 105 degrees.
float HourAngle(int hour, int minute)
{
    return (float(hour % 12) + float(minute) / 60.0f) * 30.0f * TWatchMaker::kPi / 180.0f;
}

// Six degrees per step, used for minutes, seconds and dial marks. For example, step 15 gives 90
// degrees, the three o'clock position.
float SixtiethAngle(int step)
{
    return float(step * 6) * TWatchMaker::kPi / 180.0f;
}

} // namespace

TWatchMaker::TWatchMaker(const WatchSettings& settings, int width, int height)
    : mSettings(settings)
{
    SetSize(width, height);
}

// The centre is the integer half of each side, and the radius and hand lengths come from the
// shorter side. For example, 64x48 gives centre (32,24), radius 24, hour hand 48/3/1.25 = 12.8,
// minute hand about 16.84 and second hand about 21.33.
void TWatchMaker::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    mCenterX = width / 2;
    mCenterY = height / 2;
    const int side = std::min(width, height);
    mRadius = side / 2;
    mHourLength = float(double(side) / 3.0 / 1.25);
    mMinuteLength = float(double(side) / 3.0 / 0.95);
    mSecondLength = float(double(side) / 3.0 / 0.75);
}

// Angle 0 points up, so x grows with sin and y shrinks with cos. At angle 0 the points are (cx+2w,
// cy), a tail at (cx, cy+4w), (cx-2w, cy) and the tip at (cx, cy-length). Joined in that order
// they form a kite.
std::array<QPointF, 4> TWatchMaker::BuildHandPolygon(float angle, float length, int width) const
{
    const float cx = float(mCenterX);
    const float cy = float(mCenterY);
    const float w = float(width);
    const float halfPi = kPi / 2.0f;
    return {
        QPointF(cx + 2 * w * std::sin(angle + halfPi), cy - 2 * w * std::cos(angle + halfPi)),
        QPointF(cx - 4 * w * std::sin(angle), cy + 4 * w * std::cos(angle)),
        QPointF(cx + 2 * w * std::sin(angle - halfPi), cy - 2 * w * std::cos(angle - halfPi)),
        QPointF(cx + length * std::sin(angle), cy - length * std::cos(angle)),
    };
}

// Bounding box of the hand's kite, rounded and clamped to the screen. For a width-1 hand at angle
// 0, length 12.8 and centre (32,24), x spans 31..33 and y spans 11.2..28, which gives QRect(31,
// 11, 2, 17).
QRect TWatchMaker::HandBounds(float angle, float length, int width) const
{
    const std::array<QPointF, 4> points = BuildHandPolygon(angle, length, width);
    float minX = float(points[0].x()), maxX = minX;
    float minY = float(points[0].y()), maxY = minY;
    for (const QPointF& p : points) {
        minX = std::min(minX, float(p.x()));
        maxX = std::max(maxX, float(p.x()));
        minY = std::min(minY, float(p.y()));
        maxY = std::max(maxY, float(p.y()));
    }
    // rint rounds halves to even under the default rounding mode.
    int left = int(std::rint(minX));
    int top = int(std::rint(minY));
    int right = int(std::rint(maxX));
    int bottom = int(std::rint(maxY));
    // Each far edge is clamped to at least its near edge, so the size is never negative. A kite
    // lying wholly off the screen gets width or height 0.
    left = std::clamp(left, 0, std::max(0, mWidth));
    top = std::clamp(top, 0, std::max(0, mHeight));
    right = std::clamp(right, left, std::max(left, mWidth));
    bottom = std::clamp(bottom, top, std::max(top, mHeight));
    return QRect(left, top, right - left, bottom - top);
}

// The alpha is forced to 255, so the hand fully covers what lies under it whatever alpha the
// packed colour carries.
void TWatchMaker::FillHand(quint32 color, QPainter& graphics, float angle, float length,
                           int width) const
{
    const std::array<QPointF, 4> points = BuildHandPolygon(angle, length, width);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(points[0]);
    for (int i = 1; i < 4; ++i)
        path.lineTo(points[std::size_t(i)]);
    path.closeSubpath();
    QColor fill = ColorOf(color);
    fill.setAlpha(255);
    graphics.fillPath(path, fill);
}

// How far inside the rim each kind of tick starts. Only a strictly wider hour or quarter tick sits
// at the rim; the other kinds sit half the wider width in. For example, hour 3 and quarter 5 give
// quarter 0, hour 2 and minute 2.
TWatchMaker::MarkInsets TWatchMaker::GetMarkInsets(int hourTickWidth, int quarterTickWidth)
{
    const int inset0 = std::max(hourTickWidth, quarterTickWidth) / 2;
    MarkInsets insets;
    insets.Quarter = quarterTickWidth > hourTickWidth ? 0 : inset0;
    insets.Hour = hourTickWidth > quarterTickWidth ? 0 : inset0;
    insets.Minute = inset0;
    return insets;
}

// Draws at the current rotation, radius - inset pixels above the translated centre. The cosmetic
// one-pixel pen keeps the mark one pixel whatever the rotation.
void TWatchMaker::DrawDotTick(QPainter& graphics, quint32 color, int inset) const
{
    graphics.setPen(OnePixelPen(color));
    const qreal y = inset - mRadius;
    graphics.drawLine(QPointF(0, y), QPointF(-0.5, y));
}

// A circle of diameter size whose top lies inset pixels inside the rim. It is filled and then
// outlined with the one-pixel pen; the brush is cleared so that drawPath only strokes.
void TWatchMaker::DrawTick(QPainter& graphics, quint32 color, int inset, int size) const
{
    if (size == 1) {
        DrawDotTick(graphics, color, inset);
        return;
    }
    QPainterPath circle;
    circle.addEllipse(QRectF(-size / 2.0, inset - mRadius, size, size));
    graphics.fillPath(circle, ColorOf(color));
    graphics.setPen(OnePixelPen(color));
    graphics.setBrush(Qt::NoBrush);
    graphics.drawPath(circle);
}

// save and restore keep the translation and rotations from reaching the hands that DrawWatch draws
// next.
void TWatchMaker::DrawFace(QPainter& graphics) const
{
    graphics.save();
    graphics.setRenderHint(QPainter::Antialiasing, false);
    const WatchSettings& s = mSettings;
    if (s.EnabledText && !s.Text.isEmpty()) {
        const auto text =
            ClockMaker::RenderText(s.Font, TLedColor::Create(s.FontColor), s.Text, s.Filter);
        if (text) {
            const int x = mCenterX - text->width() / 2 - s.TextLeft + s.TextRight;
            // The text is centred horizontally and set midway between the centre and the bottom of
            // the dial. For example, radius 24, text height 8 and centreY 24 give y = 32. The Left
            // and Top offsets move it left and up; Right and Bottom move it right and down.
            const int y = (mRadius - text->height()) / 2 + mCenterY - s.TextTop + s.TextBottom;
            graphics.drawImage(QPoint(x, y), *text);
        }
    }

    graphics.translate(mCenterX, mCenterY);
    const MarkInsets insets = GetMarkInsets(s.DrawHourTickWidth, s.Draw369TickWidth);
    // After each mark the painter turns 6 degrees, so mark i stands at 6*i degrees clockwise.
    for (int i = 0; i < 60; ++i) {
        // True for i = 0, 15, 30 and 45, the 12, 3, 6 and 9 marks. If the quarter width is 0,
        // these four get no tick at all, not even an hour tick.
        if (i % 5 == 0 && i % 15 == 0) {
            if (s.Draw369TickWidth > 0)
                DrawTick(graphics, s.Draw369TickColor, insets.Quarter, s.Draw369TickWidth);
        } else if (i % 5 == 0) {
            if (s.DrawHourTickWidth > 0)
                DrawTick(graphics, s.DrawHourTickColor, insets.Hour, s.DrawHourTickWidth);
        } else if (s.DrawMinuteTickWidth > 0) {
            // Minute marks are always one pixel; their width only switches them on.
            DrawDotTick(graphics, s.DrawMinuteTickColor, insets.Minute);
        }
        graphics.rotate(6);
    }
    graphics.restore();
}

// Does nothing for a maker without size. A bitmap of another size is replaced by a fresh one
// filled with the background; one of the right size is drawn over without clearing. Hands are
// drawn after the face in the order hour, minute, second, so later ones lie on top.
void TWatchMaker::DrawWatch(QImage& bitmap, int hour, int minute, int second) const
{
    if (mWidth <= 0 || mHeight <= 0)
        return;
    if (bitmap.size() != QSize(mWidth, mHeight)) {
        bitmap = QImage(mWidth, mHeight, QImage::Format_ARGB32);
        bitmap.fill(Background());
    }
    QPainter graphics(&bitmap);
    graphics.setRenderHint(QPainter::Antialiasing, false);
    DrawFace(graphics);
    const WatchSettings& s = mSettings;
    if (s.DrawHourHandWidth > 0)
        FillHand(s.DrawHourHandColor, graphics, HourAngle(hour, minute), mHourLength,
                 s.DrawHourHandWidth);
    if (s.DrawMinuteHandWidth > 0)
        FillHand(s.DrawMinuteHandColor, graphics, SixtiethAngle(minute), mMinuteLength,
                 s.DrawMinuteHandWidth);
    if (s.DrawSecondHandWidth > 0)
        FillHand(s.DrawSecondHandColor, graphics, SixtiethAngle(second), mSecondLength, 1);
}

std::unique_ptr<TLedBitmap> TWatchMaker::MakeFaceFrame() const
{
    // A negative size becomes 0, and the resulting null frame is returned without filling or
    // drawing.
    auto frame = std::make_unique<TLedBitmap>(std::max(0, mWidth), std::max(0, mHeight));
    if (frame->isNull())
        return frame;
    frame->fill(Background());
    QPainter graphics(frame.get());
    DrawFace(graphics);
    return frame;
}

// Makes 60 frames, one per hand position. Rectangle i in `rectangles` gives where frame i belongs
// on the screen. For the hour hand, position i means hour i/5 and minute (i%5)*12; for example, i
// = 7 is 1:24, which is 42 degrees.
TAutoFreeList<TLedBitmap> TWatchMaker::MakeHandFrames(HandKind kind,
                                                      QList<RECTANGULARPARADCB>& rectangles) const
{
    rectangles.clear();
    TAutoFreeList<TLedBitmap> frames;
    if (mWidth <= 0 || mHeight <= 0)
        return frames;

    const WatchSettings& s = mSettings;
    int width = 1;
    QColor color;
    float length = 0;
    switch (kind) {
    case HandKind::Hour:
        width = s.DrawHourHandWidth;
        color = ColorOf(s.DrawHourHandColor);
        length = mHourLength;
        break;
    case HandKind::Minute:
        width = s.DrawMinuteHandWidth;
        color = ColorOf(s.DrawMinuteHandColor);
        length = mMinuteLength;
        break;
    case HandKind::Second:
        width = 1;
        color = ColorOf(s.DrawSecondHandColor);
        length = mSecondLength;
        break;
    }
    if (width <= 0) {
        // An invisible hand: drawn in the background colour, so the frames are still there.
        width = 1;
        color = Background();
    }
    // Converted back to a packed value, because FillHand takes that form.
    const quint32 colorValue = TLedColor::FromArgb(color.rgba()).Color();

    for (int i = 0; i < 60; ++i) {
        const float angle =
            kind == HandKind::Hour ? HourAngle(i / 5, (i % 5) * 12) : SixtiethAngle(i);
        const QRect r = HandBounds(angle, length, width);
        rectangles.append(RECTANGULARPARADCB::Create(qint16(r.x()), qint16(r.y()),
                                                     qint16(r.width()), qint16(r.height())));
        // The hand is drawn on a transparent full-screen canvas. Only its bounds are then copied
        // onto a background-filled frame, so pixels outside the kite stay background.
        TLedBitmap full(mWidth, mHeight);
        full.fill(Qt::transparent);
        {
            QPainter graphics(&full);
            graphics.setRenderHint(QPainter::Antialiasing, false);
            FillHand(colorValue, graphics, angle, length, width);
        }
        // A zero-size bound gives a null frame, which is still added, so the list always keeps 60
        // entries in step with the rectangles.
        auto frame = std::make_unique<TLedBitmap>(r.width(), r.height());
        if (!frame->isNull()) {
            frame->fill(Background());
            QPainter graphics(frame.get());
            graphics.drawImage(QPoint(0, 0), full, r);
        }
        frames.Add(std::move(frame));
    }
    return frames;
}

// Each of the three wrappers clears and refills `rectangles` for its own hand kind.
TAutoFreeList<TLedBitmap> TWatchMaker::MakeHourHandFrames(QList<RECTANGULARPARADCB>& rectangles) const
{
    return MakeHandFrames(HandKind::Hour, rectangles);
}

TAutoFreeList<TLedBitmap> TWatchMaker::MakeMinuteHandFrames(
    QList<RECTANGULARPARADCB>& rectangles) const
{
    return MakeHandFrames(HandKind::Minute, rectangles);
}

TAutoFreeList<TLedBitmap> TWatchMaker::MakeSecondHandFrames(
    QList<RECTANGULARPARADCB>& rectangles) const
{
    return MakeHandFrames(HandKind::Second, rectangles);
}
