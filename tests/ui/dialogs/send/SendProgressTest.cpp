// The progress of a content download: the percentage of the file in progress, restarting with
// every file, and the time left for the whole download from the rate measured so far.
#include "ui/dialogs/send/SendProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(SendProgressTest, PercentagePerFileAndTimeLeftFromTheMeasuredRate)
{
    qint64 now = 0;
    // Two files: 936 bytes (3 packets of 468, the last empty) and 500 bytes (2 packets).
    SendProgress progress({936, 500}, [&now] { return now; });
    struct Case
    {
        qint64 atMs;
        int packet, count, bytesLeft;
        int percent, seconds;
    };
    const Case cases[] = {
        {100, 1, 3, 468, 33, -1},   // nothing measured yet
        {1100, 2, 3, 0, 66, 2},     // 468 bytes in 1 s, 500 left: 1.07 s
        {1200, 3, 3, -44, 100, 2},  // the empty end packet
        {2100, 1, 2, 32, 50, 1},    // the next file starts again at packet 1
        {3100, 2, 2, -436, 100, 0}, // done
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atMs);
        now = c.atMs;
        const SendProgress::Display display = progress.Report(c.packet, c.count, c.bytesLeft);
        EXPECT_EQ(display.Percent, c.percent);
        EXPECT_EQ(display.RemainingSeconds, c.seconds);
    }
    EXPECT_EQ(progress.BytesDone(), 1436);
}

TEST(SendProgressTest, TheRateIsTheLinksWhateverItIs)
{
    qint64 now = 0;
    // 100 kB: 10 kB acknowledged in 2 s leaves 90 kB, 18 s at that rate.
    SendProgress progress({102400}, [&now] { return now; });
    progress.Report(1, 100, 102400 - 1024);
    now = 2000;
    const SendProgress::Display display = progress.Report(11, 100, 102400 - 11 * 1024);
    EXPECT_EQ(display.Percent, 11);
    EXPECT_EQ(display.RemainingSeconds, 18);
}

// However fast the packets are acknowledged, about 30 reports a second are due, the first and
// the one completing the download always; on a link slower than that every report is.
TEST(SendProgressTest, AtMostAboutThirtyReportsASecondAreDue)
{
    struct Case
    {
        const char* what;
        int packets;
        double msPerPacket;
        int minDue, maxDue;
    };
    const Case cases[] = {
        {"3,000 packets in a second", 3000, 1.0 / 3, 30, 32},
        {"600 packets in 6 s", 600, 10, 150, 152}, // one due every 40 ms, and the last
        {"a slow link", 50, 100, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double now = 0;
        const int chunk = 468;
        SendProgress progress({qint64(c.packets) * chunk}, [&now] { return qint64(now); });
        int due = 0;
        for (int k = 1; k <= c.packets; ++k) {
            const SendProgress::Display display =
                progress.Report(k, c.packets, (c.packets - k) * chunk);
            if (k == 1 || k == c.packets) {
                EXPECT_TRUE(display.Due) << "packet " << k;
            }
            due += display.Due;
            now += c.msPerPacket;
        }
        EXPECT_GE(due, c.minDue);
        EXPECT_LE(due, c.maxDue);
    }
}

TEST(SendProgressTest, APacketBeyondTheCountShowsZeroPercent)
{
    SendProgress progress({10}, [] { return 0; });
    EXPECT_EQ(progress.Report(3, 2, 0).Percent, 0);
    EXPECT_EQ(progress.Report(1, 0, 0).Percent, 0);
}

} // namespace
