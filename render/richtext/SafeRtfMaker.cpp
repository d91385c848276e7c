// Each call is one request to the UI thread.
#include "render/richtext/SafeRtfMaker.h"

#include "render/richtext/RtfMaker.h"
#include "render/richtext/RtfMakerMessageHandler.h"

namespace {

RtfMakerMessageHandler& Funnel()
{
    // The handler is made on first use, so the first SafeRtfMaker call creates it.
    return RtfMakerMessageHandler::GetRtfMakerMessageHandler();
}

} // namespace

SafeRtfMaker::SafeRtfMaker(bool singleLine, bool measure, const TColorFilter& filter)
{
    // The arguments are captured by reference, which holds because Send returns only after the
    // request has run or has raised. If it raises, no maker is made and the constructor throws.
    Funnel().Send(RtfMakerMessageHandler::kCreate,
                  [&] { mMaker = new RtfMaker(singleLine, measure, filter); });
}

SafeRtfMaker::~SafeRtfMaker()
{
    // A destructor must not hang: when the UI thread does not take the request up in time
    // (its loop has ended, say), the maker is freed if it ever serves again, and the wait is
    // logged.
    RtfMaker* maker = mMaker;
    // Only the pointer is captured, not this, because a queued delete can run after this object is
    // gone.
    if (maker != nullptr)
        Funnel().Post(RtfMakerMessageHandler::kDestroy, [maker] { delete maker; });
}

int SafeRtfMaker::LoadRtf(const QString& rtf, int width, int height, bool continuous)
{
    // Send raises when the request fails or times out, so a failed load never returns this 0.
    int pages = 0;
    Funnel().Send(RtfMakerMessageHandler::kLoadRtf,
                  [&] { pages = mMaker->LoadRtf(rtf, width, height, continuous); });
    return pages;
}

int SafeRtfMaker::LoadFile(const QString& fileName, int width, int height, bool continuous,
                           int pageIndex, IOfficePages* officeHandler)
{
    int pages = 0;
    Funnel().Send(RtfMakerMessageHandler::kLoadFile, [&] {
        pages = mMaker->LoadFile(fileName, width, height, continuous, pageIndex, officeHandler);
    });
    return pages;
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> SafeRtfMaker::GetScrollPages(int vertAlignment)
{
    // The list is made on the UI thread and handed to the caller, who owns it from then on.
    std::unique_ptr<TAutoFreeList<TLedBitmap>> pages;
    Funnel().Send(RtfMakerMessageHandler::kGetScrollPages,
                  [&] { pages = mMaker->GetScrollPages(vertAlignment); });
    return pages;
}

// The bool is not used; the pages come from the maker's own layout.
std::unique_ptr<TAutoFreeList<TLedBitmap>> SafeRtfMaker::GetPages(int vertAlignment, bool)
{
    std::unique_ptr<TAutoFreeList<TLedBitmap>> pages;
    Funnel().Send(RtfMakerMessageHandler::kGetPages,
                  [&] { pages = mMaker->GetPages(vertAlignment); });
    return pages;
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> SafeRtfMaker::GetScrollPages(int vertAlignment,
                                                                        int first, int count)
{
    std::unique_ptr<TAutoFreeList<TLedBitmap>> pages;
    // The range calls use the same request codes as the whole-list calls, so LastRequest does not
    // tell them apart.
    Funnel().Send(RtfMakerMessageHandler::kGetScrollPages,
                  [&] { pages = mMaker->GetScrollPages(vertAlignment, first, count); });
    return pages;
}

std::unique_ptr<TAutoFreeList<TLedBitmap>> SafeRtfMaker::GetPages(int vertAlignment, bool,
                                                                  int first, int count)
{
    std::unique_ptr<TAutoFreeList<TLedBitmap>> pages;
    Funnel().Send(RtfMakerMessageHandler::kGetPages,
                  [&] { pages = mMaker->GetPages(vertAlignment, first, count); });
    return pages;
}

int SafeRtfMaker::GetTailWidth()
{
    int width = 0;
    // This gives the width stored by the maker's last layout; nothing is measured here.
    Funnel().Send(RtfMakerMessageHandler::kGetTailWidth, [&] { width = mMaker->TailWidth(); });
    return width;
}

int SafeRtfMaker::GetTextHeight()
{
    int height = 0;
    // As with the tail width, this is the height stored by the last layout. For office pages it is
    // the region height.
    Funnel().Send(RtfMakerMessageHandler::kGetTextHeight, [&] { height = mMaker->TextHeight(); });
    return height;
}
