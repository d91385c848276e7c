// The rich-text maker for worker threads (send, USB export, GPRS group send): every call runs
// the maker on the UI thread through the funnel and blocks until it has run. The worker must
// run while the UI thread serves events (its modal dialog's loop does).
#pragma once

#include "core/color/TColorFilter.h"
#include "core/lists/TAutoFreeList.h"
#include "core/types/TLedBitmap.h"

#include <QString>

#include <memory>

class IOfficePages;
class RtfMaker;

class SafeRtfMaker
{
public:
    // The maker maps its pages with `filter`, the filter of the screen being built.
    SafeRtfMaker(bool singleLine, bool measure, const TColorFilter& filter);
    ~SafeRtfMaker();
    SafeRtfMaker(const SafeRtfMaker&) = delete;
    SafeRtfMaker& operator=(const SafeRtfMaker&) = delete;

    int LoadRtf(const QString& rtf, int width, int height, bool continuous);
    int LoadFile(const QString& fileName, int width, int height, bool continuous,
                 int pageIndex = -1, IOfficePages* officeHandler = nullptr);
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment);
    // The continuous flag is passed on and not used by the pages.
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, bool continuous = false);
    // Pages first .. first + count - 1 (1-based) of those (see RtfMaker).
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetScrollPages(int vertAlignment, int first,
                                                              int count);
    std::unique_ptr<TAutoFreeList<TLedBitmap>> GetPages(int vertAlignment, bool continuous,
                                                        int first, int count);
    int GetTailWidth();
    int GetTextHeight();

private:
    RtfMaker* mMaker = nullptr; // made, used and freed on the UI thread
};
