// The analogue dial of a watch screen: the face with its marks and fixed text, the three kite
// hands, the whole watch for the preview, and every position of every hand as a small frame
// with its rectangle for the card, which composes the watch itself.
#pragma once

#include "core/color/TColorFilter.h"

#include "core/cardfiles/DataStruct.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"
#include "core/types/TLedColor.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QPainter;

// A watch screen's settings as the dial reads them. Widths in pixels, colours as colour values
// (red in the low byte).
struct WatchSettings
{
    int DrawHourTickWidth = 2;
    quint32 DrawHourTickColor = 255;
    int Draw369TickWidth = 2;
    quint32 Draw369TickColor = 255;
    int DrawMinuteTickWidth = 0;
    quint32 DrawMinuteTickColor = 255;
    int DrawHourHandWidth = 1;
    quint32 DrawHourHandColor = 255;
    int DrawMinuteHandWidth = 1;
    quint32 DrawMinuteHandColor = 255;
    int DrawSecondHandWidth = 1;
    quint32 DrawSecondHandColor = 255;

    bool EnabledText = false;
    QString Text;
    QFont Font;
    quint32 FontColor = 255;
    int TextLeft = 0;
    int TextTop = 0;
    int TextRight = 0;
    int TextBottom = 0;
    // The filter of the screen the dial is made for (its text's glyphs pass it).
    TColorFilter Filter;
};

class TWatchMaker
{
public:
    // Angles are radians clockwise from 12 o'clock, with this value of pi; geometry is worked
    // in single precision.
    static constexpr float kPi = 3.141592654f;

    TWatchMaker(const WatchSettings& settings, int width, int height);

    // Width and Height of the dial frame; the centre, radius and hand lengths follow from them.
    void SetSize(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int CenterX() const { return mCenterX; }
    int CenterY() const { return mCenterY; }
    int Radius() const { return mRadius; }
    float HourLength() const { return mHourLength; }
    float MinuteLength() const { return mMinuteLength; }
    float SecondLength() const { return mSecondLength; }
    const WatchSettings& Settings() const { return mSettings; }

    // Draws the whole watch at h:m:s into `bitmap` (made Width x Height on the filter's
    // background when its size differs); nothing when Width or Height is not positive. The
    // minute hand does not move with the seconds; the second hand is always 1 pixel wide.
    void DrawWatch(QImage& bitmap, int hour, int minute, int second) const;

    // The face alone: a new Width x Height frame on the filter's background.
    std::unique_ptr<TLedBitmap> MakeFaceFrame() const;
    // 60 frames each, with their rectangles in the dial frame. Hours 0..11, within each hour
    // the minutes 0, 12, 24, 36, 48 (frame h * 5 + m / 12); minutes and seconds 0..59. A hand
    // of width 0 gives frames of the background (the card still gets its 60 entries); the
    // second hand is always 1 pixel wide. Empty lists when the dial has no size.
    TAutoFreeList<TLedBitmap> MakeHourHandFrames(QList<RECTANGULARPARADCB>& rectangles) const;
    TAutoFreeList<TLedBitmap> MakeMinuteHandFrames(QList<RECTANGULARPARADCB>& rectangles) const;
    TAutoFreeList<TLedBitmap> MakeSecondHandFrames(QList<RECTANGULARPARADCB>& rectangles) const;

    // The kite of a hand: side, tail, other side, tip. 4w wide at the centre, reaching 4w
    // behind it and `length` ahead.
    std::array<QPointF, 4> BuildHandPolygon(float angle, float length, int width) const;
    // The rounded bounding rectangle of the kite (halves to even), clipped to the dial frame
    // so that a copy out of the frame never reads outside it.
    QRect HandBounds(float angle, float length, int width) const;
    void FillHand(quint32 color, QPainter& graphics, float angle, float length, int width) const;
    void DrawFace(QPainter& graphics) const;

    // How far the hour and the 12-3-6-9 marks sit inside the rim: the wider kind touches it,
    // the other is inset by half the wider width; equal widths inset both.
    struct MarkInsets
    {
        int Quarter = 0;
        int Hour = 0;
        int Minute = 0;
    };
    static MarkInsets GetMarkInsets(int hourTickWidth, int quarterTickWidth);

private:
    enum class HandKind { Hour, Minute, Second };

    TAutoFreeList<TLedBitmap> MakeHandFrames(HandKind kind,
                                             QList<RECTANGULARPARADCB>& rectangles) const;
    void DrawTick(QPainter& graphics, quint32 color, int inset, int size) const;
    void DrawDotTick(QPainter& graphics, quint32 color, int inset) const;

    WatchSettings mSettings;
    int mWidth = 0;
    int mHeight = 0;
    int mCenterX = 0;
    int mCenterY = 0;
    int mRadius = 0;
    float mHourLength = 0;
    float mMinuteLength = 0;
    float mSecondLength = 0;
};
