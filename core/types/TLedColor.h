// The LED colour: held both as a colour value (red in the low byte, as the project database and
// the user interface store it) and as an ARGB value (as palettes, frames and matrices compare it).
#pragma once

#include <QColor>
#include <QtGlobal>

class TLedColor
{
public:
    constexpr TLedColor() = default;

    // From a colour value 0x00BBGGRR; the high byte (a system colour marker) is kept in Color
    // but never reaches Argb, which is always opaque.
    static constexpr TLedColor Create(quint32 color)
    {
        return TLedColor(color, 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) |
                                    ((color >> 16) & 0xFFu));
    }

    static constexpr TLedColor FromRGB(quint8 red, quint8 green, quint8 blue)
    {
        return Create(quint32(red) | (quint32(green) << 8) | (quint32(blue) << 16));
    }

    // From an ARGB value 0xAARRGGBB (a pixel): the alpha is kept in Argb.
    static constexpr TLedColor FromArgb(quint32 argb)
    {
        return TLedColor(((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16), argb);
    }

    constexpr quint32 Color() const { return mColor; }
    constexpr quint32 Argb() const { return mArgb; }
    constexpr quint32 GetArgb() const { return mArgb; }
    constexpr quint8 GetRed() const { return quint8(mColor & 0xFFu); }
    constexpr quint8 GetGreen() const { return quint8((mColor >> 8) & 0xFFu); }
    constexpr quint8 GetBlue() const { return quint8((mColor >> 16) & 0xFFu); }

    QColor ToQColor() const { return QColor::fromRgba(mArgb); }

    constexpr bool operator==(const TLedColor& other) const = default;

private:
    constexpr TLedColor(quint32 color, quint32 argb) : mColor(color), mArgb(argb) {}

    quint32 mColor = 0;
    quint32 mArgb = 0xFF000000u;
};
