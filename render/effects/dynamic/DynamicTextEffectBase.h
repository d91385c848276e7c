// The base of the flash-text effects: the text laid out centred in the text area, one glyph per
// character, each character one element of the card's scene. The effects take plain values (the
// region's name, rectangle, flash-border width, font, colour and text), so any region kind can
// use them.
#pragma once

#include "core/color/TColorFilter.h"

#include "render/effects/dynamic/DynamicEffect.h"

#include "core/types/TLedColor.h"

#include <QFont>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

// What a flash-text effect is made from.
struct DynamicTextParams
{
    // Names the region in errors and the log.
    QString RegionName;
    // The region's rectangle on the screen.
    TLedRect Rect;
    // The flash border's width when the region's border is enabled, otherwise 0: the text area
    // is the rectangle inset by it on every side.
    int BorderWidth = 0;
    QFont Font;
    TLedColor FontColor = TLedColor::FromRGB(255, 0, 0);
    QString Text;
    // The filter of the screen the text is made for.
    TColorFilter Filter;
};

class DynamicTextEffectBase : public DynamicEffect
{
public:
    explicit DynamicTextEffectBase(const DynamicTextParams& params);

    const DynamicTextParams& Params() const { return mParams; }
    // The text area relative to the screen, and its size.
    const TLedRect& TextArea() const { return mArea; }
    // The characters of the text (a pair of surrogates counts as one).
    const QStringList& Characters() const { return mCharacters; }
    int CharCount() const { return int(mCharacters.size()); }

    // 0 draw the characters, 1 fill the preview frame with the font colour, 2 clear it to the
    // transparent value 0x0000FFFF.
    int PreviewBackground() const { return mPreviewBackground; }
    void SetPreviewBackground(int value) { mPreviewBackground = value; }
    // The 1-based index of the character being processed.
    int CharIndex() const { return mCharIndex; }
    // Moves that did not fit a locus byte (see the kinds for how each treats them).
    int ClampedMoves() const { return mClampedMoves; }

    // The whole text drawn centred on a picture of the area's size; null when it cannot be
    // rendered.
    std::unique_ptr<TLedBitmap> GetBitmap() override;
    // Preview frame `frame` (1..FrameCount), null above the count; the count is reported either
    // way.
    std::unique_ptr<TLedBitmap> GetFrameBitmap(int frame, int& frameCount) override;
    void MakeBinary() override;

protected:
    // Changes one character of a preview frame: may replace the glyph and move it.
    virtual void TransformPreviewChar(int frame, std::unique_ptr<TLedBitmap>& glyph, int& y,
                                      int& x) = 0;
    // Adds one character's pictures, element and loci; (x, y) is its place in the text area.
    virtual void MakeCharBinary(const TLedBitmap& glyph, int x, int y) = 0;

    // The number of icons so far: the first icon of the character being made.
    int Base() const { return Icons().Count(); }
    // An element for the character at (x, y) showing `iconIndex` first, with `loci`.
    void AddElement(int x, int y, int iconIndex, LocusList loci);
    void CountClampedMove() { ++mClampedMoves; }
    // Stores the moves of a character's loci: moves[m] is the move the kind wants at locus m.
    // A move beyond a signed byte is never wrapped: it is cut to 127 and the rest carried into
    // the following loci of the character (every locus aims at the wanted place), and counted.
    void StoreMoves(LocusList& loci, const std::vector<QPoint>& moves);

    // Locus helpers: picture j of the character (SetIcon 1), a step that changes nothing, and a
    // step in which the character is hidden.
    static LOCUSPARADCB PictureLocus(int iconIndex);
    static LOCUSPARADCB ZeroLocus() { return LOCUSPARADCB{}; }
    static LOCUSPARADCB HiddenLocus() { return LOCUSPARADCB::Create(0xFFFF); }

    // A picture of the glyph's size showing only the background (an "invisible" character).
    static std::unique_ptr<TLedBitmap> Invisible(const QImage& glyph);
    static std::unique_ptr<TLedBitmap> Copy(const QImage& glyph);
    // The glyph grown (or shrunk, with negative amounts) by dx and dy, never below 1 x 1.
    static std::unique_ptr<TLedBitmap> Enlarge(const QImage& glyph, int dx, int dy);

private:
    std::unique_ptr<TLedBitmap> RenderChar(int index) const;
    void LayOut(int& startX, int& startY) const;

    DynamicTextParams mParams;
    QFont mFont;
    TLedRect mArea;
    QStringList mCharacters;
    int mPreviewBackground = 0;
    int mCharIndex = 0;
    int mClampedMoves = 0;
};
