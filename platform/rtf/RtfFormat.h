// Format properties that the RTF reader stores beside Qt's own ones, so that a document read from
// a content file is written back with the same RTF values (twips, signs, picture bytes), plus the
// unit conversions both sides share. Layout values are kept in pixels at 96 DPI.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextImageFormat>

namespace RtfFormat {

// Twips are 1/1440 inch; at 96 DPI one pixel is 15 twips.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kLayoutDpi = 96;
inline constexpr double kTwipsPerPixel = double(kTwipsPerInch) / kLayoutDpi;

enum Property {
    // Character spacing (\expndtw) in twips, signed.
    CharacterSpacingTwips = QTextFormat::UserProperty + 0x5201,
    // \sl value in twips (negative: exact, positive: at least) and \slmult (0 or 1).
    LineSpacingTwips,
    LineSpacingMultiple,
    LeftIndentTwips,
    RightIndentTwips,
    FirstIndentTwips,
    SpaceBeforeTwips,
    SpaceAfterTwips,
    // Picture bytes as they came in (PNG or JPEG) and their kind ("png", "jpeg").
    PictureData,
    PictureKind,
    // A table cell's border widths in twips as the file had them (\brdrw), one per side.
    CellTopBorderTwips,
    CellLeftBorderTwips,
    CellBottomBorderTwips,
    CellRightBorderTwips,
};

// One side of a table cell's border: the RTF word that opens it and the Qt properties of the
// cell format that hold it. The four sides come in the order RTF writes them (top, left,
// bottom, right).
struct CellBorderSide
{
    const char* word;
    QTextFormat::Property width;
    QTextFormat::Property style;
    QTextFormat::Property brush;
    Property twips;
};
inline constexpr CellBorderSide kCellBorderSides[] = {
    {"clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush, CellTopBorderTwips},
    {"clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush, CellLeftBorderTwips},
    {"clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush, CellBottomBorderTwips},
    {"clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush, CellRightBorderTwips},
};

// The pixel width of a border of this many twips: at least one pixel, so that a hairline of
// the file still lights a row of LEDs.
double BorderTwipsToPixels(int twips);
// The twips to write for a border this wide; the file's own value while the width is the one
// it gave.
int BorderPixelsToTwips(double pixels, const QVariant& storedTwips);

double TwipsToPixels(int twips);
int PixelsToTwips(double pixels);

// A format or font as an LED screen shows it: its size in whole pixels at 96 DPI (at least one)
// and its glyphs without antialiasing, so that every pixel is on or off.
QTextCharFormat LedPixelFormat(QTextCharFormat format);
QFont LedPixelFont(QFont font);

// The family of a character format, "" when it names none.
QString FontFamily(const QTextCharFormat& format);
void SetFontFamily(QTextCharFormat& format, const QString& family);

// Character spacing in twips: the stored RTF value, else the format's absolute letter spacing.
int CharacterSpacing(const QTextCharFormat& format);
// Sets the spacing (also as Qt's absolute letter spacing in pixels); 0 removes it.
void SetCharacterSpacing(QTextCharFormat& format, int twips);

// Line spacing as RTF has it: sl in twips (0 = automatic) and the multiple flag.
struct LineSpacing
{
    int sl = 0;
    int multiple = 0;
};
LineSpacing BlockLineSpacing(const QTextBlockFormat& format);
// Sets the RTF line spacing and the matching Qt line height.
void SetLineSpacing(QTextBlockFormat& format, LineSpacing spacing);

// Indents and paragraph spacing in twips, stored and applied to the Qt margins.
int BlockTwips(const QTextBlockFormat& format, Property property);
void SetBlockTwips(QTextBlockFormat& format, Property property, int twips);

} // namespace RtfFormat
