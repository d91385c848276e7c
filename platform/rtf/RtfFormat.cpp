// Stored RTF values on Qt formats and the twip/pixel conversions.
#include "platform/rtf/RtfFormat.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace RtfFormat {

double TwipsToPixels(int twips)
{
    // With 15 twips per pixel, 300 twips give 20.0 pixels; fractions are kept.
    return twips / kTwipsPerPixel;
}

int PixelsToTwips(double pixels)
{
    // Rounds to the nearest twip, halves away from zero: 10.4 px give 156 twips, 0.3 px (4.5
    // twips) give 5.
    return int(std::lround(pixels * kTwipsPerPixel));
}

double BorderTwipsToPixels(int twips)
{
    // A 10-twip hairline would be 0.667 px; it is raised to 1.0.
    return std::max(1.0, TwipsToPixels(twips));
}

int BorderPixelsToTwips(double pixels, const QVariant& storedTwips)
{
    // The stored twips survive a round trip: 10 twips show as 1.0 px, and while the width is still
    // exactly 1.0, 10 is written back rather than 15. The comparison can be exact because the same
    // function produced the pixels. Once the width changes, for example to 2.0 px, the twips are
    // recomputed (30).
    if (storedTwips.isValid()) {
        const int twips = storedTwips.toInt();
        if (twips > 0 && BorderTwipsToPixels(twips) == pixels)
            return twips;
    }
    // At least 1 twip, so a border that is drawn is never written with zero width.
    return std::max(1, PixelsToTwips(pixels));
}

QString FontFamily(const QTextCharFormat& format)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void SetFontFamily(QTextCharFormat& format, const QString& family)
{
    // An empty family removes the property instead of storing a list holding one empty name.
    if (family.isEmpty())
        format.clearProperty(QTextFormat::FontFamilies);
    else
        format.setFontFamilies(QStringList{family});
}

int CharacterSpacing(const QTextCharFormat& format)
{
    // The stored RTF twips win. Otherwise only absolute letter spacing converts; percentage
    // spacing reads as 0.
    if (format.hasProperty(CharacterSpacingTwips))
        return format.intProperty(CharacterSpacingTwips);
    if (format.hasProperty(QTextFormat::FontLetterSpacing)
        && format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        return PixelsToTwips(format.fontLetterSpacing());
    return 0;
}

void SetCharacterSpacing(QTextCharFormat& format, int twips)
{
    // All three properties go, so the format looks as if spacing had never been set.
    if (twips == 0) {
        format.clearProperty(CharacterSpacingTwips);
        format.clearProperty(QTextFormat::FontLetterSpacing);
        format.clearProperty(QTextFormat::FontLetterSpacingType);
        return;
    }
    format.setProperty(CharacterSpacingTwips, twips);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(TwipsToPixels(twips));
}

LineSpacing BlockLineSpacing(const QTextBlockFormat& format)
{
    // Stored values come back with their sign and multiple flag. Otherwise they are derived from
    // Qt: fixed height gives a negative sl, minimum height a positive one, and proportional height
    // gives a multiple where 240 is one line (150% gives 360). Any other type reads as automatic.
    if (format.hasProperty(LineSpacingTwips))
        return {format.intProperty(LineSpacingTwips), format.intProperty(LineSpacingMultiple)};
    switch (format.lineHeightType()) {
    case QTextBlockFormat::FixedHeight:
        return {-PixelsToTwips(format.lineHeight()), 0};
    case QTextBlockFormat::MinimumHeight:
        return {PixelsToTwips(format.lineHeight()), 0};
    case QTextBlockFormat::ProportionalHeight:
        return {int(std::lround(format.lineHeight() * 240 / 100)), 1};
    default:
        return {};
    }
}

void SetLineSpacing(QTextBlockFormat& format, LineSpacing spacing)
{
    // sl 0 means automatic: the stored values go and Qt is reset to single height.
    if (spacing.sl == 0) {
        format.clearProperty(LineSpacingTwips);
        format.clearProperty(LineSpacingMultiple);
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
        return;
    }
    format.setProperty(LineSpacingTwips, spacing.sl);
    format.setProperty(LineSpacingMultiple, spacing.multiple ? 1 : 0);
    // A multiple uses abs(sl) × 100 / 240 percent (360 gives 150%), while the stored sl keeps its
    // sign.
    if (spacing.multiple)
        format.setLineHeight(std::abs(spacing.sl) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (spacing.sl < 0)
        format.setLineHeight(TwipsToPixels(-spacing.sl), QTextBlockFormat::FixedHeight);
    else
        format.setLineHeight(TwipsToPixels(spacing.sl), QTextBlockFormat::MinimumHeight);
}

namespace {

double QtMargin(const QTextBlockFormat& format, Property property)
{
    // Properties without a Qt margin read as 0 and are ignored when set.
    switch (property) {
    case LeftIndentTwips: return format.leftMargin();
    case RightIndentTwips: return format.rightMargin();
    case FirstIndentTwips: return format.textIndent();
    case SpaceBeforeTwips: return format.topMargin();
    case SpaceAfterTwips: return format.bottomMargin();
    default: return 0;
    }
}

void SetQtMargin(QTextBlockFormat& format, Property property, double pixels)
{
    switch (property) {
    case LeftIndentTwips: format.setLeftMargin(pixels); break;
    case RightIndentTwips: format.setRightMargin(pixels); break;
    case FirstIndentTwips: format.setTextIndent(pixels); break;
    case SpaceBeforeTwips: format.setTopMargin(pixels); break;
    case SpaceAfterTwips: format.setBottomMargin(pixels); break;
    default: break;
    }
}

} // namespace

int BlockTwips(const QTextBlockFormat& format, Property property)
{
    // A stored value is returned unchanged; otherwise the Qt margin is converted, which may round.
    if (format.hasProperty(property))
        return format.intProperty(property);
    return PixelsToTwips(QtMargin(format, property));
}

void SetBlockTwips(QTextBlockFormat& format, Property property, int twips)
{
    // Zero drops the stored value, but the Qt margin is still set to 0 px.
    if (twips == 0)
        format.clearProperty(property);
    else
        format.setProperty(property, twips);
    SetQtMargin(format, property, TwipsToPixels(twips));
}

QTextCharFormat LedPixelFormat(QTextCharFormat format)
{
    // 12 pt becomes 12 × 96 / 72 = 16 px. A size below 0.75 pt still gets 1 px.
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        const double points = format.fontPointSize();
        format.clearProperty(QTextFormat::FontPointSize);
        format.setProperty(QTextFormat::FontPixelSize,
                           std::max(1, int(std::lround(points * kLayoutDpi / 72.0))));
    }
    format.setFontStyleStrategy(QFont::NoAntialias);
    return format;
}

QFont LedPixelFont(QFont font)
{
    // Only a font without a pixel size is converted: 9 pt gives 12 px.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * kLayoutDpi / 72.0))));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace RtfFormat
