// The clock screen for the card: a face with everything that does not change (title, fixed
// characters such as "年" or ":"), the places where the card puts the digits and the week-day
// name, and the glyph sets it puts there, drawn at the current moment of the region's clock.
#pragma once

#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/MatrixBase.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QStringList>

class TClockRegionInfo;
class TRegionFlashBorder;
class TRegionInfo;

// One glyph set ready for a result: the common cell and one frame per text, in text order.
struct GlyphFrames
{
    int CellWidth = 0;
    int CellHeight = 0;
    QList<TLedBitmap> Frames;
};

class ClockMatrix : public MatrixBase
{
public:
    // The characters drawn into the face itself; any other character is a place for a glyph.
    static const QStringList& FixedChars();

    // The display flags: date 0xF000, week 0x800, time 0x600 (0x700 for the time formats
    // 0, 2 and 4), and 0x40 always.
    static quint16 ClockFlags(bool showDate, bool showWeek, bool showTime, int timeFormatIndex);
    // The four date groups (year high, year low, month, day) of a date piece placed at `placed`
    // with the x offsets of its glyph places, chosen by the date format; all 0 for formats 4 and
    // above, for a piece that reported (0, 0) or for too few places.
    static std::array<MatrixPoint, 4> DatePositions(int dateFormatIndex, QPoint placed,
                                                    const QList<int>& placeholders);
    // The hour, minute and (with more than four places) second groups of a time piece.
    static std::array<MatrixPoint, 3> TimePositions(QPoint placed, const QList<int>& placeholders);

    // The glyph cell of `texts` in `font`: the measured size of the widest text (the first on
    // equal widths), each frame the text centred in the cell in `color` on `background`. A cell
    // wider or higher than 255 pixels is refused naming the region and a font size that fits.
    // "0" .. "9".
    static const QStringList& Digits();
    // The glyph cell of `texts` in the region's font, measured without drawing; a font larger
    // than the frames offer or a cell wider or higher than 255 pixels is refused naming the
    // region. Region makers check their sets with it before they draw anything.
    static QSize CheckGlyphCell(const QStringList& texts, const QFont& regionFont,
                                const QString& regionName);
    static GlyphFrames MakeGlyphFrames(const QStringList& texts, const QFont& regionFont,
                                       TLedColor color, TLedColor background,
                                       const QString& regionName);
    // The region's font as the frames draw it.
    static QFont GlyphFont(const QFont& regionFont);
    // The region's flash border as the matrix base takes it.
    static FlashBorderSettings BorderOf(const TRegionInfo& region);
    // A flash border (a region's or a program's; none for no border) as the matrix base takes it.
    static FlashBorderSettings BorderOf(const TRegionFlashBorder* border);
    // The offset bytes: sign (1 for "+"), hours, minutes, seconds.
    static TimeOffsetBytes TimeOffsetOf(bool plus, int hours, int minutes, int seconds,
                                        const QString& regionName);
    // The converted glyph frames into a glyph set of a result.
    void FillGlyphs(DateTimeCharactersInfo& set, const GlyphFrames& glyphs, TLedColor background,
                    int colorMode, const QString& regionName);

protected:
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
