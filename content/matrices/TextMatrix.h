// Text regions for the card: the region's rich text laid out on one line and cut into slices of
// the content rectangle, one page each, with the region's entry effect, speed and stay, and the
// extent of each page the card shows (the empty tail of the line is left out).
#pragma once

#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/IRichTextMaker.h"
#include "content/matrices/MatrixBase.h"

#include <QRect>
#include <QString>

class TTextRegionInfo;

// What a text region hands to its matrix: plain values, so the region (or a test) fills them
// from its own fields.
struct TextMatrixSource
{
    // Names the region in errors and the log.
    QString RegionName;
    // The region's X, Y, Width and Height on the screen.
    QRect Rect;
    FlashBorderSettings Border;
    QString Rtf;
    // 0 left, 1 right, 2 centre; the vertical alignment as the rich-text maker takes it.
    int HorzAlignment = 0;
    int VertAlignment = 1;
    // The entry effect code, the speed and the stay time in seconds (no stay is sent for the
    // continuous moves 51 and 52, whatever this says).
    int EffectCode = 0;
    int Speed = 0;
    int Delay = 0;
};

class TextMatrix : public MatrixBase
{
public:
    TextMatrix() : mMakers(SafeRichTextMakerFactory()) {}

    // The region's name, rectangle, border, text, alignments and display settings.
    static TextMatrixSource SourceOf(const TTextRegionInfo& region);
    // The x extent of page `index` of `count` pages of `width` pixels, with `tailWidth` pixels
    // left empty at the end of the line: left aligned, the last page loses the tail; right
    // aligned, the first page does; centred, the first and the last page lose half of it
    // (truncated); every other page keeps its width. Never below 0.
    static int PageExtentX(int index, int count, int width, int tailWidth, int horzAlignment);
    // The y extent of a page `height` pixels high holding text `textHeight` pixels high:
    // (height - textHeight) / 2 (truncated) + textHeight.
    static int PageExtentY(int height, int textHeight);

    // Where the single-line makers come from (the UI-thread proxy unless a test gives its own).
    void SetRichTextMakerFactory(RichTextMakerFactory factory) { mMakers = std::move(factory); }

protected:
    // The source is a TextMatrixSource or a TTextRegionInfo; the rectangle is not used.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;

private:
    RichTextMakerFactory mMakers;
};

// Helpers shared by the text and picture kinds.
namespace HyperTextPages {
// The most pages a region's content file can count.
constexpr int kMaxPages = 0xFFFF;
// A 16-bit extent field: refused (naming the region) when it does not fit.
quint16 ExtentField(int value, const QString& regionName);
// A page made opaque on the filter's background (a blank page of `size` for none), converted
// and appended with its records; a page past kMaxPages is refused naming the region.
void AddPage(MatrixBase& matrix, HyperTextMatrixInfo& result, const TLedBitmap* page,
             const QSize& size, const SHOWPARADCB& show, int extentX, int extentY, int colorMode,
             const QString& regionName);
// The same, with the page's own size as its extent.
void AddWholePage(MatrixBase& matrix, HyperTextMatrixInfo& result, const TLedBitmap* page,
                  const QSize& size, const SHOWPARADCB& show, int colorMode,
                  const QString& regionName);
} // namespace HyperTextPages
