// The text region's frame strip.
#include "model/regions/TTextFrameStrip.h"

#include <QPainter>

#include <algorithm>
#include <limits>
#include <numeric>

void TTextFrameStrip::Build(const QList<QImage>& pages, int blankWidth, bool join)
{
    Clear();
    // An empty list or a null first page leaves the strip cleared, so IsEmpty is true.
    if (pages.isEmpty() || pages.first().isNull())
        return;
    mPageWidth = pages.first().width();
    mPageHeight = pages.first().height();
    const int used = mPageWidth - blankWidth;
    mJoined = join && blankWidth > 0 && used > 0;
    const qsizetype count = pages.size();
    // Example: three pages 100 wide with blank 30 give used 70 and length 270 when joined, and 300
    // otherwise.
    const qint64 length = qint64(mPageWidth) * (count - 1) + (mJoined ? used : mPageWidth);
    // A strip too long for an image width is not built.
    if (length <= 0 || length > std::numeric_limits<int>::max())
        return;
    mStrip = QImage(int(length), mPageHeight, QImage::Format_ARGB32);
    mStrip.fill(Qt::black);
    {
        QPainter painter(&mStrip);
        // Source mode copies each pixel, alpha included, instead of blending it over the black
        // fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (qsizetype i = 0; i < count; ++i)
            painter.drawImage(int(i) * mPageWidth, 0, pages.at(i));
    }
    if (mJoined) {
        const int strip = int(length);
        // Example: 270 / gcd(270, 100) = 27 frames. Frame 28 would start at 2700 mod 270 = 0
        // again.
        mFrameCount = strip / std::gcd(strip, mPageWidth);
    } else {
        mFrameCount = int(count);
    }
}

void TTextFrameStrip::Clear()
{
    mStrip = QImage();
    mPageWidth = 0;
    mPageHeight = 0;
    mFrameCount = 0;
    mJoined = false;
}

std::unique_ptr<TLedBitmap> TTextFrameStrip::Frame(int n) const
{
    if (n < 1 || n > mFrameCount || mStrip.isNull())
        return nullptr;
    const int length = mStrip.width();
    // Unjoined, n never exceeds the page count, so the window never wraps.
    int source = int((qint64(n - 1) * mPageWidth) % length);
    if (!mJoined || source + mPageWidth <= length)
        return std::make_unique<TLedBitmap>(mStrip.copy(source, 0, mPageWidth, mPageHeight));
    // The window runs past the strip's end: the rest comes from its start again.
    auto frame = std::make_unique<TLedBitmap>(mPageWidth, mPageHeight);
    QPainter painter(frame.get());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int x = 0;
    while (x < mPageWidth) {
        // Example: source 200 on a 270 strip takes a 70-wide piece, then 30 from the start.
        const int piece = std::min(mPageWidth - x, length - source);
        painter.drawImage(x, 0, mStrip, source, 0, piece, mPageHeight);
        x += piece;
        source = 0;
    }
    return frame;
}
