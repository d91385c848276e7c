// The rich-text maker as the text and picture matrices use it: a narrow seam over the
// worker-thread proxy, so a matrix can be given pages, tail widths and text heights by hand.
#pragma once

#include "core/color/TColorFilter.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"

#include <QString>

#include <functional>
#include <memory>

class IOfficePages;

class IRichTextMaker
{
public:
    virtual ~IRichTextMaker() = default;

    virtual int LoadRtf(const QString& rtf, int width, int height, bool continuous) = 0;
    virtual int LoadFile(const QString& fileName, int width, int height, bool continuous,
                         int pageIndex, IOfficePages* officeHandler) = 0;
    // The slices of the single-line strip; the list and its pages are the caller's.
    virtual std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment) = 0;
    // The pages of a paged layout; the list and its pages are the caller's.
    virtual std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment,
                                                                bool continuous) = 0;
    // Every slice of the strip, or every page, handed to `sink` in order with its index and the
    // count (a null page included); the page is the sink's to read during the call only. The
    // maker of the worker threads takes them from the UI thread a few at a time, so that a long
    // text never holds all of its pages at once. By default the pages are taken all at once.
    using PageSink = std::function<void(int index, int count, const TLedBitmap* page)>;
    virtual void TakeScrollPages(int vertAlignment, const PageSink& sink);
    virtual void TakePages(int vertAlignment, bool continuous, const PageSink& sink);
    // The width left empty in the last slice of the single-line strip.
    virtual int GetTailWidth() = 0;
    // The measured height of the text.
    virtual int GetTextHeight() = 0;
};

// Makes a maker (single-line or paged, measuring or not) that maps its pages with the filter of
// the screen being built.
using RichTextMakerFactory = std::function<std::unique_ptr<IRichTextMaker>(
    bool singleLine, bool measure, const TColorFilter& filter)>;

// Makers that run on the UI thread through the proxy (SafeRtfMaker); the default of every
// matrix.
RichTextMakerFactory SafeRichTextMakerFactory();
