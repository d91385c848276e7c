// Flash text for the card: the card animates the text's characters itself, so the result holds
// the effect's icons as words and its element, icon and locus records, with the region's
// rectangle, border, play speed and stay.
#pragma once

#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/MatrixBase.h"
#include "core/types/TLedColor.h"

#include <QFont>
#include <QRect>
#include <QString>

struct DynamicEffectLimits;
class DynamicEffect;
class TFlashTextRegionInfo;

// What a flash-text region hands to its matrix: plain values, so the region (or a test) fills
// them from its own fields.
struct DynamicTextSource
{
    // Names the region in errors and the log.
    QString RegionName;
    // The region's X, Y, Width and Height on the screen.
    QRect Rect;
    FlashBorderSettings Border;
    QFont Font;
    TLedColor FontColor = TLedColor::FromRGB(255, 0, 0);
    QString Text;
    // The display style: the text effect's kind.
    int Style = 0;
    // The display speed and the stay time in seconds.
    int Speed = 0;
    int Delay = 0;
};

class DynamicTextMatrix : public MatrixBase
{
public:
    // The source of a flash-text region: its name, rectangle, border, font, colour and text,
    // and its display style, speed and stay.
    static DynamicTextSource SourceOf(const TFlashTextRegionInfo& region);
    // The effect's icons, in the effect's order, each made opaque on `background` and converted
    // to one word list; its element, icon and locus records and its frame count. The icon order
    // is the order the file writer patches the icon records in.
    static void FillFromEffect(MatrixBase& matrix, const DynamicEffect& effect,
                               DynamicBinaryMatrixInfo& result, TLedColor background,
                               int colorMode);
    // What the card can take of an effect on the screen given last (no stated capacity without
    // a screen).
    static DynamicEffectLimits LimitsOf(const TMonitorInfo* monitor);

protected:
    // The source is a DynamicTextSource; the rectangle is not used.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
