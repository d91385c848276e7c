// The preview frames of a text region: windows of the page size onto one strip made of the
// rendered pages. Joined (a continuous move left), the strip is the pages with the blank end of
// the last page cut off, repeated without a gap; the frames are cut from it when asked for, so
// the memory is that of the strip whatever the number of frames it gives.
#pragma once

#include "core/types/TLedBitmap.h"

#include <QImage>
#include <QList>

#include <memory>

class TTextFrameStrip
{
public:
    // Takes the pages (all of the first page's size) and, when `join` and 0 < `blankWidth` <
    // page width, joins the used part of the last page to the start of the first.
    void Build(const QList<QImage>& pages, int blankWidth, bool join);
    void Clear();

    bool IsEmpty() const { return mStrip.isNull(); }
    bool Joined() const { return mJoined; }
    // Joined: strip length / gcd(strip length, page width); else the number of pages.
    int FrameCount() const { return mFrameCount; }
    int PageWidth() const { return mPageWidth; }
    int PageHeight() const { return mPageHeight; }
    const QImage& Strip() const { return mStrip; }
    // Frame n (1-based, 1 .. FrameCount) as a new bitmap; null outside.
    std::unique_ptr<TLedBitmap> Frame(int n) const;

private:
    QImage mStrip;
    int mPageWidth = 0;
    int mPageHeight = 0;
    int mFrameCount = 0;
    bool mJoined = false;
};
