// What the send dialog shows while content files go to the card: the percentage of the file in
// progress and the time left for the whole download, estimated from the rate the packets
// already acknowledged came in at, whatever the link (serial, network or GPRS).
#pragma once

#include <QList>

#include <functional>

class SendProgress
{
public:
    // Milliseconds of a steady clock; the system's monotonic clock unless a test gives one.
    using Clock = std::function<qint64()>;

    // Reports that come faster than this are not all shown: at most about 30 a second reach
    // the dialog, however fast the link acknowledges its packets.
    static constexpr int kShowIntervalMs = 33;

    struct Display
    {
        // 0..100 for the file in progress; restarts with every file.
        int Percent = 0;
        // Seconds left for the whole download; -1 until a rate has been measured.
        int RemainingSeconds = -1;
        // Whether to show this report: the first, the one that completes the download, and
        // any other kShowIntervalMs after the last one due.
        bool Due = true;
    };

    // `fileSizes`: the bytes of every file of the download, in sending order.
    explicit SendProgress(QList<qint64> fileSizes, Clock clock = {});

    // One packet report: packet number k (from 1) of n of the file in progress, bytes of that
    // file not yet acknowledged (below zero near its end). A packet number not above the last
    // one starts the next file.
    Display Report(int packet, int count, int bytesLeft);
    // The download stopped at packet number `packet` (from 1) of `count` of a file, the one in
    // progress or the next one: that file's share acknowledged, the packets before it (0 when
    // it stopped at the file's first packet). The time left is not known any more.
    static Display Stopped(int packet, int count);

    // Bytes acknowledged so far over all files.
    qint64 BytesDone() const { return mBytesDone; }
    qint64 TotalBytes() const { return mTotalBytes; }

private:
    QList<qint64> mFileSizes;
    Clock mClock;
    qint64 mTotalBytes = 0;
    qint64 mBytesBeforeFile = 0;
    qint64 mBytesDone = 0;
    int mFileIndex = -1;
    int mLastPacket = 0;
    // The first report's time and bytes: the rate is measured from there, so the time spent
    // switching the screen off and clearing the content before the first packet is not counted.
    bool mStarted = false;
    qint64 mStartMs = 0;
    qint64 mStartBytes = 0;
    qint64 mDueAtMs = 0; // when the last report due was made
};
