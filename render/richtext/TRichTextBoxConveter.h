// The paginator of rich text: lays a rich-text control's content out in pages of a region's
// pixel size (whole lines per page), measures the one-line strip of a scrolling text, and draws
// a page or a region-wide slice of the strip into an LED frame without antialiasing.
#pragma once

#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"
#include "render/richtext/TEasyOleRichEdit.h"

#include <QColor>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <memory>

// One laid-out page (or, in single-line mode, one line or one slice of the strip).
struct TRtfPageInfo
{
    int PageNumber = 0; // 1-based
    int FirstChar = 0;  // position of the page's first character
    int EndChar = 0;    // position of the first character that is not on the page
    int Height = 0;     // pixels the page's lines take
    int Width = 0;      // pixels: the layout width
    std::uint8_t VertAlignment = vaTop;
    bool SingleLine = false;
    int Top = 0; // layout position (pixels) of the page's first line
};

// What the converter lays out: a document, a count of its changes (a layout made of it is stale
// once the count moves) and the colour of text that names none. A document read for an LED
// screen (RtfReader::FontSizes::LedPixels, with an RtfFormat::LedPixelFont default font and no
// margin) is laid out as it stands; any other is laid out from a copy prepared so.
struct TRichTextSource
{
    QTextDocument* Document = nullptr;
    quint64 Serial = 0;
    QColor TextColor;
    bool LedPixels = false;

    static TRichTextSource Of(TEasyOleRichEdit& edit)
    {
        return {edit.document(), edit.ContentSerial(), edit.DefaultTextColor(), false};
    }
};

class TRichTextBoxConveter
{
public:
    TRichTextBoxConveter();
    ~TRichTextBoxConveter();
    TRichTextBoxConveter(const TRichTextBoxConveter&) = delete;
    TRichTextBoxConveter& operator=(const TRichTextBoxConveter&) = delete;

    TAutoFreeList<TRtfPageInfo>& Pages() { return mPages; }
    const TAutoFreeList<TRtfPageInfo>& Pages() const { return mPages; }
    // While probing, Paginate neither clears nor fills Pages.
    bool Probing() const { return mProbing; }
    void SetProbing(bool probing) { mProbing = probing; }
    // Fill of the strip's slices (opaque black at creation).
    QRgb BackColor() const { return mBackColor; }
    void SetBackColor(QRgb argb) { mBackColor = argb; }

    // Pages of whole lines at the width; every page holds at least one line (a line taller than
    // the page is clipped). In single-line mode every line is a page. 0 for an empty text or a
    // size of 0 or less.
    int Paginate(const TRichTextSource& source, int width, bool singleLine, int height);
    int Paginate(TEasyOleRichEdit& edit, int width, bool singleLine, int height)
    {
        return Paginate(TRichTextSource::Of(edit), width, singleLine, height);
    }
    // The number of region-wide slices that the text laid out as one line needs; Pages then
    // holds one single-line page per slice.
    int CountStripPages(const TRichTextSource& source, int width, int height);
    int CountStripPages(TEasyOleRichEdit& edit, int width, int height)
    {
        return CountStripPages(TRichTextSource::Of(edit), width, height);
    }
    // The width left empty in the last slice of the strip; sets textHeight to 0 when it measures.
    int MeasureTailWidth(const TRichTextSource& source, int width, int& textHeight, int height);
    int MeasureTailWidth(TEasyOleRichEdit& edit, int width, int& textHeight, int height)
    {
        return MeasureTailWidth(TRichTextSource::Of(edit), width, textHeight, height);
    }
    // The height of the last page of the paged layout; 0 when there is none.
    int LastPageHeight(const TRichTextSource& source, int width, int height);
    int LastPageHeight(TEasyOleRichEdit& edit, int width, int height)
    {
        return LastPageHeight(TRichTextSource::Of(edit), width, height);
    }

    // Page n (1-based) of Pages drawn into a new frame of width x height; a null frame when
    // there is no such page. An alignment other than 0, 1, 2 raises an Exception.
    TLedBitmap RenderPage(const TRichTextSource& source, int width, int vertAlignment,
                          int pageNumber, int height);
    TLedBitmap RenderPage(TEasyOleRichEdit& edit, int width, int vertAlignment, int pageNumber,
                          int height)
    {
        return RenderPage(TRichTextSource::Of(edit), width, vertAlignment, pageNumber, height);
    }
    // The same page as drawn, in 32-bit RGB, for a caller that makes a frame of its own of it
    // (the colour filter reads it as it stands); a null image when there is no such page.
    QImage PageImage(const TRichTextSource& source, int width, int vertAlignment, int pageNumber,
                     int height);
    QImage PageImage(TEasyOleRichEdit& edit, int width, int vertAlignment, int pageNumber,
                     int height)
    {
        return PageImage(TRichTextSource::Of(edit), width, vertAlignment, pageNumber, height);
    }
    // Slice n (1-based) of the strip; only the slice is drawn.
    TLedBitmap RenderStripSlice(const TRichTextSource& source, int width, int vertAlignment,
                                int sliceNumber, int height);
    TLedBitmap RenderStripSlice(TEasyOleRichEdit& edit, int width, int vertAlignment,
                                int sliceNumber, int height)
    {
        return RenderStripSlice(TRichTextSource::Of(edit), width, vertAlignment, sliceNumber,
                                height);
    }
    // The same slice as a 24-bit image of its own; a null image when there is no such slice.
    QImage StripSlice(const TRichTextSource& source, int width, int vertAlignment, int sliceNumber,
                      int height);
    QImage StripSlice(TEasyOleRichEdit& edit, int width, int vertAlignment, int sliceNumber,
                      int height)
    {
        return StripSlice(TRichTextSource::Of(edit), width, vertAlignment, sliceNumber, height);
    }
    // The same slice as a read-only 32-bit RGB image that shares the drawn strip instead of
    // copying its pixels, for a caller that makes a frame of its own of it (the colour filter
    // reads it as it stands); a null image when there is no such slice.
    QImage StripSliceShare(const TRichTextSource& source, int width, int vertAlignment,
                           int sliceNumber, int height);
    QImage StripSliceShare(TEasyOleRichEdit& edit, int width, int vertAlignment, int sliceNumber,
                           int height)
    {
        return StripSliceShare(TRichTextSource::Of(edit), width, vertAlignment, sliceNumber,
                               height);
    }

    // The largest Height in Pages, 0 when empty.
    int MaxPageHeight() const;

    static int PixelsToTwips(int pixels, int dpi);
    static int TwipsToPixels(int twips, int dpi);

private:
    struct Layout;

    int VerticalOffset(const TRtfPageInfo& page, int bitmapHeight) const;
    static int VerticalOffset(int alignment, int used, int bitmapHeight);

    // The strip is drawn once in tiles of whole slices, and every slice is cut from its tile; a
    // tile draws only the glyphs that reach into it, where the text allows (see the layout).
    struct StripTile
    {
        const void* document = nullptr;
        quint64 serial = 0;
        int stripWidth = 0;
        int sliceWidth = 0;
        int height = 0;
        int offset = 0;
        QRgb backColor = 0;
        int firstSlice = 0; // 1-based number of the tile's first slice
        int slices = 0;
        QImage image;
    };

    // What Pages was last filled for by CountStripPages, so a second count of the same strip
    // (the tail measure) reuses it.
    struct StripKey
    {
        const void* document = nullptr;
        quint64 serial = 0;
        int width = 0;
        int height = 0;
        bool operator==(const StripKey&) const = default;
    };

    TAutoFreeList<TRtfPageInfo> mPages;
    StripKey mStripPages;
    int mStripLineHeight = 0; // the Height of every page of that strip
    StripTile mTile;
    bool mProbing = false;
    QRgb mBackColor = qRgba(0, 0, 0, 255);
    std::unique_ptr<Layout> mLayout;
};
