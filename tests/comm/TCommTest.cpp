// The serial-port component over a real pseudo-terminal pair.
#include "comm/serial/TComm.h"
#include "tests/support/serial/PtyPair.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

class TCommTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mPair.IsValid()) << mPair.ErrorText().toStdString();
    }

    // A component on the given end that collects what it receives.
    std::unique_ptr<TComm> OpenEnd(const QString& device, QByteArray* received)
    {
        auto comm = std::make_unique<TComm>();
        comm->SetCommName(device);
        comm->SetBaudRate(115200);
        comm->OnReceiveData = [received](const QByteArray& block) { *received += block; };
        EXPECT_TRUE(comm->SetPortOpen(true)) << comm->ErrorDetail().toStdString();
        return comm;
    }

    PtyPair mPair;
};

TEST_F(TCommTest, BytesCrossThePairBothWays)
{
    QByteArray atA;
    QByteArray atB;
    auto a = OpenEnd(mPair.PortA(), &atA);
    auto b = OpenEnd(mPair.PortB(), &atB);
    ASSERT_TRUE(a->PortOpen() && b->PortOpen());

    // Every byte value passes unchanged: the line is raw, 8 bits, no flow control characters.
    QByteArray request;
    for (int i = 0; i < 1024; ++i)
        request += static_cast<char>(i & 0xFF);
    ASSERT_TRUE(a->QueueOutput(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= request.size(); }, 5000));
    EXPECT_EQ(atB, request);

    ASSERT_TRUE(b->QueueOutput(QByteArrayLiteral("QBB0000000150200002OKQBE00")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atA.size() >= 26; }, 5000));
    EXPECT_EQ(atA, QByteArrayLiteral("QBB0000000150200002OKQBE00"));
}

TEST_F(TCommTest, BlocksNeverExceedTheInputBuffer)
{
    QByteArray atB;
    auto a = OpenEnd(mPair.PortA(), nullptr);
    auto b = std::make_unique<TComm>();
    b->SetCommName(mPair.PortB());
    b->SetInBufferSize(64);
    int largest = 0;
    b->OnReceiveData = [&](const QByteArray& block) {
        largest = std::max(largest, static_cast<int>(block.size()));
        atB += block;
    };
    ASSERT_TRUE(b->SetPortOpen(true));
    ASSERT_TRUE(a->QueueOutput(QByteArray(1000, 'x')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 1000; }, 5000));
    EXPECT_LE(largest, 64);
}

// The line settings as the device holds them, read through a second descriptor.
TEST_F(TCommTest, OpensAt8N1WithTheBaudRateAndNoFlowControl)
{
    struct Case
    {
        quint32 baudRate;
        speed_t speed;
    };
    const Case cases[] = {{57600, B57600}, {115200, B115200}, {9600, B9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baudRate);
        TComm comm;
        comm.SetCommName(mPair.PortA());
        comm.SetBaudRate(c.baudRate);
        ASSERT_TRUE(comm.SetPortOpen(true));

        const int fd = ::open(mPair.PortA().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios settings{};
        ASSERT_EQ(::tcgetattr(fd, &settings), 0);
        ::close(fd);
        EXPECT_EQ(::cfgetospeed(&settings), c.speed);
        EXPECT_EQ(::cfgetispeed(&settings), c.speed);
        EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), tcflag_t(0));
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), tcflag_t(0));
    }
}

TEST_F(TCommTest, OpenPurgesBytesLeftFromBefore)
{
    QByteArray atB;
    auto a = OpenEnd(mPair.PortA(), nullptr);
    // A late reply of an earlier exchange waits in B's device while nobody holds B.
    ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("stale reply")));
    QTest::qWait(50);

    auto b = OpenEnd(mPair.PortB(), &atB);
    ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("fresh")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 5; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(atB, QByteArrayLiteral("fresh"));
}

TEST_F(TCommTest, OpenFailures)
{
    QByteArray ignored;
    auto holder = OpenEnd(mPair.PortA(), &ignored);

    struct Case
    {
        const char* what;
        QString device;
    };
    const Case cases[] = {
        {"the port another component holds", mPair.PortA()},
        {"a device that does not exist", mPair.PortA() + QStringLiteral("-missing")},
        {"a plain file", QString::fromUtf8(DORVESSA_BUILD_DIR "/CMakeCache.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComm comm;
        comm.SetCommName(c.device);
        EXPECT_FALSE(comm.SetPortOpen(true));
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_EQ(comm.PortOpenError(), TComm::kOpenFailed);
        EXPECT_FALSE(comm.QueueOutput(QByteArrayLiteral("x")));
    }
    // The holder is undisturbed, and once it lets go the port opens again.
    EXPECT_TRUE(holder->PortOpen());
    holder->SetPortOpen(false);
    TComm again;
    again.SetCommName(mPair.PortA());
    EXPECT_TRUE(again.SetPortOpen(true));
}

TEST_F(TCommTest, OpeningAnOpenPortChangesNothing)
{
    QByteArray ignored;
    auto a = OpenEnd(mPair.PortA(), &ignored);
    EXPECT_TRUE(a->SetPortOpen(true));
    EXPECT_EQ(a->PortOpenError(), TComm::kAlreadyOpened);
    EXPECT_TRUE(a->PortOpen());
    EXPECT_FALSE(a->QueueOutput(QByteArray()));
}

TEST_F(TCommTest, PeerHangupIsReportedAtOnce)
{
    QByteArray ignored;
    auto a = OpenEnd(mPair.PortA(), &ignored);
    QString reason;
    bool hungUp = false;
    a->OnRequestHangup = [&](const QString& text) {
        hungUp = true;
        reason = text;
    };
    QElapsedTimer clock;
    clock.start();
    mPair.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hungUp; }, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(a->PortOpen());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(a->QueueOutput(QByteArrayLiteral("x")));
}

} // namespace
