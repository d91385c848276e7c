// The proxy behind the matrices' rich-text seam.
#include "content/matrices/IRichTextMaker.h"

#include "render/richtext/RtfMaker.h"
#include "render/richtext/SafeRtfMaker.h"

namespace {

// Hands each page of the list to the sink with its index and the list's count. A null list counts
// as zero pages, so the sink is then never called.
void Feed(const TAutoFreeList<TLedBitmap>* pages, const IRichTextMaker::PageSink& sink)
{
    const int count = pages ? pages->Count() : 0;
    for (int i = 0; i < count; ++i)
        sink(i, count, pages->Items(i));
}

// Forwards every call to one SafeRtfMaker. It keeps the page count of the last load so that the
// Take methods can fetch that many pages in requests of RtfMaker::kPagesPerRequest.
class SafeRichTextMaker : public IRichTextMaker
{
public:
    SafeRichTextMaker(bool singleLine, bool measure, const TColorFilter& filter)
        : mMaker(singleLine, measure, filter)
    {
    }

    int LoadRtf(const QString& rtf, int width, int height, bool continuous) override
    {
        // The count is cleared before the load. If the load throws, a later TakePages or
        // TakeScrollPages then asks for no pages instead of the previous load's pages.
        mPageCount = 0;
        mPageCount = mMaker.LoadRtf(rtf, width, height, continuous);
        return mPageCount;
    }
    int LoadFile(const QString& fileName, int width, int height, bool continuous, int pageIndex,
                 IOfficePages* officeHandler) override
    {
        // Cleared first for the same reason as in LoadRtf.
        mPageCount = 0;
        mPageCount = mMaker.LoadFile(fileName, width, height, continuous, pageIndex, officeHandler);
        return mPageCount;
    }
    void TakeScrollPages(int vertAlignment, const PageSink& sink) override
    {
        Take(sink, [&](int first, int count) {
            return mMaker.GetScrollPages(vertAlignment, first, count);
        });
    }
    void TakePages(int vertAlignment, bool continuous, const PageSink& sink) override
    {
        Take(sink, [&](int first, int count) {
            return mMaker.GetPages(vertAlignment, continuous, first, count);
        });
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment) override
    {
        return mMaker.GetScrollPages(vertAlignment);
    }
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, bool continuous) override
    {
        return mMaker.GetPages(vertAlignment, continuous);
    }
    int GetTailWidth() override { return mMaker.GetTailWidth(); }
    int GetTextHeight() override { return mMaker.GetTextHeight(); }

private:
    // The pages of the last load, a request of a few pages at a time.
    template <typename Get> void Take(const PageSink& sink, const Get& get)
    {
        // Requests count pages from 1, but sink indices count from 0, hence first - 1 + i. For
        // example, with a request size of 4 and 10 pages, the requests start at 1, 5 and 9, and
        // the second page of the request at 5 reaches the sink as index 5.
        for (int first = 1; first <= mPageCount; first += RtfMaker::kPagesPerRequest) {
            const std::unique_ptr<TAutoFreeList<TLedBitmap>> pages =
                get(first, RtfMaker::kPagesPerRequest);
            // A request that returns null or fewer pages than asked simply feeds fewer. The count
            // passed on stays mPageCount.
            const int count = pages ? pages->Count() : 0;
            for (int i = 0; i < count; ++i)
                sink(first - 1 + i, mPageCount, pages->Items(i));
        }
    }

    SafeRtfMaker mMaker;
    int mPageCount = 0;
};

} // namespace

// The whole list is fetched at once. The temporary that owns it lives until Feed returns, so every
// page stays valid while the sink reads it.
void IRichTextMaker::TakeScrollPages(int vertAlignment, const PageSink& sink)
{
    Feed(GetScrollPages(vertAlignment).get(), sink);
}

void IRichTextMaker::TakePages(int vertAlignment, bool continuous, const PageSink& sink)
{
    Feed(GetPages(vertAlignment, continuous).get(), sink);
}

// Each call of the returned factory makes a new maker that the caller owns.
RichTextMakerFactory SafeRichTextMakerFactory()
{
    return [](bool singleLine, bool measure,
              const TColorFilter& filter) -> std::unique_ptr<IRichTextMaker> {
        return std::make_unique<SafeRichTextMaker>(singleLine, measure, filter);
    };
}
