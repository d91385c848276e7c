// The stored form of a region's font.
#include "core/types/TLedFont.h"

#include <algorithm>

TLedFont TLedFont::FromFont(const QFont& font, quint32 color)
{
    TLedFont result;
    result.SetFaceName(font.family());
    if (font.pointSize() > 0) {
        // pointSize() is -1 for a font sized in pixels, so the fractional size and then the pixel
        // size are tried; when none is positive, Size stays 0.
        result.Size = font.pointSize();
    } else if (font.pointSizeF() > 0) {
        result.Size = qRound(font.pointSizeF());
    } else if (font.pixelSize() > 0) {
        // A font sized in pixels: points at the 96 dots per inch the screen canvas works in.
        result.Size = qRound(font.pixelSize() * 72.0 / 96.0);
    }
    result.Color = color;
    result.Bold = font.bold() ? 1 : 0;
    result.Italic = font.italic() ? 1 : 0;
    result.Underline = font.underline() ? 1 : 0;
    return result;
}

void TLedFont::ToFont(QFont& font) const
{
    font.setFamily(FaceName());
    // A stored size of 0 leaves the font's own size unchanged.
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Bold != 0);
    font.setItalic(Italic != 0);
    font.setUnderline(Underline != 0);
}

QString TLedFont::FaceName() const
{
    int length = 0;
    // The scan stops at the first zero or after 80 characters, whichever comes first.
    while (length < kNameLength && Name[std::size_t(length)] != 0)
        ++length;
    // char16_t and QChar are both 16-bit code units, so the array is read in place.
    return QString(reinterpret_cast<const QChar*>(Name.data()), length);
}

void TLedFont::SetFaceName(const QString& name)
{
    Name.fill(0);
    int length = std::min<int>(int(name.size()), kNameLength);
    // Example: an 81-character name whose 80th unit is a high surrogate keeps only 79 units, so
    // the pair is not split; a name of exactly 80 units is copied in full.
    if (length == kNameLength && length < name.size() && name[length - 1].isHighSurrogate())
        --length;
    for (int i = 0; i < length; ++i)
        Name[std::size_t(i)] = name[i].unicode();
}
