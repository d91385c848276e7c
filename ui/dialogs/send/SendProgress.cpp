// The progress of a content download: percentage per file, time left from the measured rate.
#include "ui/dialogs/send/SendProgress.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

// The timer starts on the first call and every SendProgress using the default clock shares it, so
// readings count milliseconds from that first call.
qint64 SteadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

// The integer part of k / n x 100; a value beyond the bar shows as 0.
int Percentage(int packets, int count)
{
    // The product is taken in 64 bits so large packet numbers cannot overflow: 3 of 8 gives 300 /
    // 8 = 37, and a count of 0 or below gives 0.
    const int percent = count > 0 ? int(qint64(packets) * 100 / count) : 0;
    return percent > 100 || percent < 0 ? 0 : percent;
}

} // namespace

SendProgress::SendProgress(QList<qint64> fileSizes, Clock clock)
    : mFileSizes(std::move(fileSizes)), mClock(clock ? std::move(clock) : Clock(SteadyMs))
{
    for (qint64 size : mFileSizes)
        mTotalBytes += std::max<qint64>(size, 0);
}

SendProgress::Display SendProgress::Report(int packet, int count, int bytesLeft)
{
    const qint64 now = mClock();
    // The first report, or a packet number that does not rise, moves on to the next file and adds
    // the finished file's size. With sizes {1000, 500}, the second file starts at 1000 bytes done.
    if (mFileIndex < 0 || packet <= mLastPacket) {
        if (mFileIndex >= 0 && mFileIndex < mFileSizes.size())
            mBytesBeforeFile += std::max<qint64>(mFileSizes.at(mFileIndex), 0);
        ++mFileIndex;
    }
    mLastPacket = packet;

    const qint64 fileSize =
        mFileIndex < mFileSizes.size() ? std::max<qint64>(mFileSizes.at(mFileIndex), 0) : 0;
    // A negative bytesLeft counts the file as whole. Past the end of the list the file size is 0,
    // so bytes done stay at the total.
    const qint64 left = std::clamp<qint64>(bytesLeft, 0, fileSize);
    mBytesDone = mBytesBeforeFile + fileSize - left;
    const bool first = !mStarted;
    if (first) {
        mStarted = true;
        mStartMs = now;
        mStartBytes = mBytesDone;
    }

    Display display;
    display.Percent = Percentage(packet, count);

    const qint64 elapsedMs = now - mStartMs;
    const qint64 measured = mBytesDone - mStartBytes;
    const qint64 remaining = std::max<qint64>(mTotalBytes - mBytesDone, 0);
    // The time left scales the measured rate: 6000 bytes remaining after 4000 bytes took 2000 ms
    // gives 3000 ms, rounded up to 3 s.
    if (remaining == 0)
        display.RemainingSeconds = 0;
    else if (elapsedMs > 0 && measured > 0)
        display.RemainingSeconds =
            int(std::ceil(double(remaining) * double(elapsedMs) / double(measured) / 1000.0));
    display.Due = first || remaining == 0 || now - mDueAtMs >= kShowIntervalMs;
    if (display.Due)
        mDueAtMs = now;
    return display;
}

SendProgress::Display SendProgress::Stopped(int packet, int count)
{
    Display display;
    display.Percent = Percentage(packet - 1, count);
    return display;
}
