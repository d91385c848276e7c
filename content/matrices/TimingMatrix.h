// The count-down (or count-up) screen for the card: a face with the title, a strip of the unit
// labels with empty places for the numbers between them, where the numbers start, the target
// date-time and the digit glyphs; the card counts and draws the numbers itself.
#pragma once

#include "content/matrices/ClockMatrix.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"

class TTimingRegionInfo;

class TimingMatrix : public MatrixBase
{
public:
    // The display flags of the shown units: day 0x8000, hour 0x4000, minute 0x2000,
    // second 0x1000.
    static quint16 TimingFlags(bool day, bool hour, bool minute, bool second);

    // Draws the title (when there is one) onto `face` laid out with a group of `groupSize`
    // after it, stacked or in a row 5 pixels apart, the whole centred; returns where the group
    // lands.
    static QPoint PlaceTitleAndGroup(QImage& face, const QImage* title, QSize groupSize,
                                     bool twoLine);
    // The converted glyph frames into a digit set (the cell written twice).
    void FillDigits(DigitalsInfo& digits, const GlyphFrames& glyphs, TLedColor background,
                    int colorMode, const QString& regionName);
    // A frame of the text's measured size drawn in `color` on the background, through the
    // screen's filter; an empty text gives a null frame.
    std::unique_ptr<QImage> RenderPiece(const QFont& font, TLedColor color,
                                        const QString& text) const;

protected:
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
