// The serial-port component over a real pseudo-terminal pair.
#include "comm/serial/TComm.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/EventWait.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

class TCommTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mPair.IsValid()) << mPair.ErrorText().toStdString(); }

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= request.size(); }, kEventWaitMs));
    EXPECT_EQ(atB, request);

    ASSERT_TRUE(b->QueueOutput(QByteArrayLiteral("QBB0000000150200002OKQBE00")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atA.size() >= 26; }, kEventWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 1000; }, kEventWaitMs));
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
    int drained = 0;
    a->OnSendDataEmpty = [&] { ++drained; };
    // A late reply of an earlier exchange waits in B's device while nobody holds B.
    ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("stale reply")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drained == 1; }, kEventWaitMs));
    // A look at B's device, held open until B is opened: the stale bytes wait there.
    const int look =
        ::open(mPair.PortB().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(look, 0);
    const QDeadlineTimer arrival(kEventWaitMs);
    int waiting = 0;
    while ((::ioctl(look, FIONREAD, &waiting) != 0 || waiting < 11) && !arrival.hasExpired())
        QThread::msleep(1);
    EXPECT_EQ(waiting, 11);

    // The stale bytes come before the fresh ones: unpurged, they would be the first five.
    auto b = OpenEnd(mPair.PortB(), &atB);
    ::close(look);
    ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("fresh")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 5; }, kEventWaitMs));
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
        QString error;
    };
    const Case cases[] = {
        {"the port another component holds", mPair.PortA(), TComm::kOpenFailed},
        {"a device that does not exist", mPair.PortA() + QStringLiteral("-missing"),
         TComm::kOpenFailed},
        {"a plain file", QString::fromUtf8(DORVESSA_BUILD_DIR "/CMakeCache.txt"),
         TComm::kNotCommHandle},
        {"a folder", QString::fromUtf8(DORVESSA_BUILD_DIR), TComm::kNotCommHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComm comm;
        comm.SetCommName(c.device);
        EXPECT_FALSE(comm.SetPortOpen(true));
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_EQ(comm.PortOpenError(), c.error);
        EXPECT_FALSE(comm.QueueOutput(QByteArrayLiteral("x")));
    }
    // The holder is undisturbed, and once it lets go the port opens again.
    EXPECT_TRUE(holder->PortOpen());
    holder->SetPortOpen(false);
    TComm again;
    again.SetCommName(mPair.PortA());
    EXPECT_TRUE(again.SetPortOpen(true));
}

termios DeviceSettings(const QString& device);

TEST_F(TCommTest, AnOpenDeviceIsHandedOnAndStillCarriesBytesAndIsPurged)
{
    // The device goes from one component to the next without being opened again, also after
    // a wait on it that saw nothing; bytes left in it are purged, new ones arrive.
    QByteArray atA;
    QByteArray atB;
    auto first = OpenEnd(mPair.PortA(), &atA);
    auto b = OpenEnd(mPair.PortB(), &atB);
    int drained = 0;
    b->OnSendDataEmpty = [&] { ++drained; };
    EXPECT_FALSE(first->WaitForData(5)); // nothing comes: a time-out, no fault
    ASSERT_TRUE(b->QueueOutput(QByteArrayLiteral("left over")));
    ASSERT_TRUE(first->WaitForData(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drained == 1; }, kEventWaitMs));
    ASSERT_TRUE(b->QueueOutput(QByteArrayLiteral("left over")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drained == 2; }, kEventWaitMs));

    std::unique_ptr<QSerialPort> device = first->TakePort();
    ASSERT_TRUE(device);
    // The bytes have reached the end: delivered to the first component while events ran, or
    // left in the device's queue or the port's own buffer, which the handed-on device must
    // drop either way.
    const auto leftInDevice = [&] {
        int queued = 0;
        if (::ioctl(int(device->handle()), FIONREAD, &queued) != 0)
            queued = 0;
        return device->bytesAvailable() + queued;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return atA.size() + leftInDevice() >= 18; }, // twice "left over"
        5000));
    EXPECT_FALSE(first->PortOpen());
    EXPECT_FALSE(first->TakePort());

    QByteArray atNext;
    TComm next;
    next.SetCommName(mPair.PortA());
    next.OnReceiveData = [&](const QByteArray& block) { atNext += block; };
    ASSERT_TRUE(next.AdoptPort(std::move(device)));
    EXPECT_TRUE(next.PortOpen());
    ASSERT_TRUE(b->QueueOutput(QByteArrayLiteral("fresh")));
    ASSERT_TRUE(next.WaitForData(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atNext.size() >= 5; }, kEventWaitMs));
    EXPECT_EQ(atNext, QByteArrayLiteral("fresh"));
    ASSERT_TRUE(next.QueueOutput(QByteArrayLiteral("back")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 4; }, kEventWaitMs));
    EXPECT_EQ(atB, QByteArrayLiteral("back"));

    // The settings the device already has are not given again; other ones are.
    const QString signature = next.LineSignature();
    EXPECT_EQ(DeviceSettings(mPair.PortA()).c_cflag & CSTOPB, tcflag_t(0));
    TComm twoStops;
    twoStops.SetCommName(mPair.PortA());
    EXPECT_EQ(twoStops.LineSignature(), signature);
    twoStops.SetStopBits(TStopBits::_2);
    EXPECT_NE(twoStops.LineSignature(), signature);
    ASSERT_TRUE(twoStops.AdoptPort(next.TakePort(), signature));
    EXPECT_EQ(DeviceSettings(mPair.PortA()).c_cflag & CSTOPB, tcflag_t(CSTOPB));

    // A pseudo-terminal has no modem lines: reading them fails with a device error, at every
    // frame of a run unless the component is told what the device showed before.
    for (const std::optional<bool> modemLines :
         {std::optional<bool>(), std::optional<bool>(false)}) {
        SCOPED_TRACE(modemLines.has_value() ? "known to have none" : "unknown");
        std::unique_ptr<QSerialPort> kept = twoStops.TakePort();
        ASSERT_TRUE(kept);
        int deviceErrors = 0;
        QObject::connect(kept.get(), &QSerialPort::errorOccurred,
                         [&](QSerialPort::SerialPortError error) {
                             if (error != QSerialPort::NoError)
                                 ++deviceErrors;
                         });
        ASSERT_TRUE(twoStops.AdoptPort(std::move(kept), twoStops.LineSignature(), modemLines));
        EXPECT_FALSE(twoStops.ModemLinesAvailable());
        EXPECT_EQ(deviceErrors > 0, !modemLines.has_value());
    }

    // A closed device is refused.
    TComm other;
    other.SetCommName(mPair.PortA());
    EXPECT_FALSE(other.AdoptPort(nullptr));
    auto closed = std::make_unique<QSerialPort>();
    EXPECT_FALSE(other.AdoptPort(std::move(closed)));
    EXPECT_FALSE(other.PortOpen());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return hungUp; }, kEventWaitMs));
    // At the next look at the line's state, many of which fit in this bound.
    EXPECT_LT(clock.elapsed(), 60 * TComm::kModemPollMs);
    EXPECT_FALSE(a->PortOpen());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(a->QueueOutput(QByteArrayLiteral("x")));
}

TEST(TCommPropertiesTest, DefaultsAndTheRulesOfThePortNumberAndTheReadLength)
{
    TComm comm;
    EXPECT_EQ(comm.CommName(), QStringLiteral("COM1"));
    EXPECT_EQ(comm.CommPort(), 1);
    EXPECT_EQ(comm.BaudRate(), 9600u);
    EXPECT_EQ(comm.InputLen(), 1);
    EXPECT_EQ(comm.InBufferSize(), 2048);
    EXPECT_EQ(comm.ByteSize(), TByteSize::_8);
    EXPECT_EQ(comm.Parity(), TParity::None);
    EXPECT_EQ(comm.StopBits(), TStopBits::_1);
    EXPECT_FALSE(comm.ParityCheck());
    EXPECT_FALSE(comm.Outx_CtsFlow() || comm.Outx_XonXoffFlow() || comm.Inx_XonXoffFlow());
    EXPECT_EQ(comm.DtrControl(), TDtrControl::DtrDisable);
    EXPECT_EQ(comm.RtsControl(), TRtsControl::RtsDisable);
    EXPECT_EQ(comm.XonChar(), 17);
    EXPECT_EQ(comm.XoffChar(), 19);
    EXPECT_EQ(comm.ReadIntervalTimeout(), 100u);
    EXPECT_EQ(comm.ReadTotalTimeoutMultiplier() + comm.ReadTotalTimeoutConstant() +
                  comm.WriteTotalTimeoutMultiplier() + comm.WriteTotalTimeoutConstant(),
              0u);
    EXPECT_EQ(TComm::kNotCommHandle, QStringLiteral("File handle is not a comm handle "));

    // The port number: 0 and the current number change nothing.
    comm.SetCommName(QStringLiteral("ttyUSB0"));
    comm.SetCommPort(0);
    comm.SetCommPort(1);
    EXPECT_EQ(comm.CommName(), QStringLiteral("ttyUSB0"));
    comm.SetCommPort(7);
    EXPECT_EQ(comm.CommPort(), 7);
    EXPECT_EQ(comm.CommName(), QStringLiteral("COM7"));

    // The read length: 0 is the buffer size, more than the buffer is ignored.
    comm.SetInBufferSize(64);
    comm.SetInputLen(65);
    EXPECT_EQ(comm.InputLen(), 1);
    comm.SetInputLen(0);
    EXPECT_EQ(comm.InputLen(), 64);
    comm.SetInputLen(10);
    EXPECT_EQ(comm.InputLen(), 10);
    comm.SetInBufferSize(0);
    EXPECT_EQ(comm.InBufferSize(), 1);
}

TEST(TCommPropertiesTest, ModemStateChanges)
{
    struct Case
    {
        bool carrierBefore, ringBefore, carrierNow, ringNow;
        int state;
    };
    const Case cases[] = {
        {false, false, false, false, 0},
        {false, false, true, false, TComm::kCarrierDetectChanged},
        {true, false, false, false, TComm::kCarrierDetectChanged},
        {false, false, false, true, TComm::kRing},
        {false, true, false, true, 0}, // still ringing: no new ring
        {false, true, false, false, 0},
        {false, false, true, true, TComm::kCarrierDetectChanged | TComm::kRing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.carrierBefore << c.ringBefore << c.carrierNow << c.ringNow);
        EXPECT_EQ(TComm::ModemStateChange(c.carrierBefore, c.ringBefore, c.carrierNow, c.ringNow),
                  c.state);
    }
}

// The terminal settings of a device, read through a descriptor of its own.
termios DeviceSettings(const QString& device)
{
    termios settings{};
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    if (fd >= 0) {
        EXPECT_EQ(::tcgetattr(fd, &settings), 0);
        ::close(fd);
    }
    return settings;
}

// A pseudo-terminal always carries 8 bits without a parity bit (its driver puts CS8 back and
// clears PARENB), so the data bits and the parity enable cannot be seen here; everything else
// the component sets can.
TEST_F(TCommTest, LineSettingsReachTheDeviceAtOpenAndWhenChanged)
{
    struct Case
    {
        const char* what;
        std::function<void(TComm&)> set;
        tcflag_t cflagMask, cflag;
        tcflag_t iflagMask, iflag;
    };
    const tcflag_t kIflags = IXON | IXOFF | INPCK;
    const Case cases[] = {
        {"7 data bits, even parity checked, 2 stop bits",
         [](TComm& c) {
             c.SetByteSize(TByteSize::_7);
             c.SetParity(TParity::Even);
             c.SetParityCheck(true);
             c.SetStopBits(TStopBits::_2);
         },
         PARODD | CSTOPB, CSTOPB, kIflags, INPCK},
        {"5 data bits, odd parity unchecked",
         [](TComm& c) {
             c.SetByteSize(TByteSize::_5);
             c.SetParity(TParity::Odd);
         },
         PARODD | CSTOPB | CMSPAR, PARODD, kIflags, 0},
        {"mark parity", [](TComm& c) { c.SetParity(TParity::Mark); }, PARODD | CMSPAR,
         PARODD | CMSPAR, kIflags, 0},
        {"space parity", [](TComm& c) { c.SetParity(TParity::Space); }, PARODD | CMSPAR, CMSPAR,
         kIflags, 0},
        {"output waits for CTS", [](TComm& c) { c.SetOutx_CtsFlow(true); }, CRTSCTS, CRTSCTS,
         kIflags, 0},
        {"RTS handshake", [](TComm& c) { c.SetRtsControl(TRtsControl::RtsHandshake); }, CRTSCTS,
         CRTSCTS, kIflags, 0},
        {"XON/XOFF on output only", [](TComm& c) { c.SetOutx_XonXoffFlow(true); }, CRTSCTS, 0,
         kIflags, IXON},
        {"XON/XOFF on input only", [](TComm& c) { c.SetInx_XonXoffFlow(true); }, CRTSCTS, 0,
         kIflags, IXOFF},
    };
    for (const bool whileOpen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (whileOpen ? ", while open" : ", at open"));
            TComm comm;
            comm.SetCommName(mPair.PortA());
            if (whileOpen) {
                ASSERT_TRUE(comm.SetPortOpen(true));
                c.set(comm);
            } else {
                c.set(comm);
                ASSERT_TRUE(comm.SetPortOpen(true));
            }
            const termios settings = DeviceSettings(mPair.PortA());
            EXPECT_EQ(settings.c_cflag & c.cflagMask, c.cflag);
            EXPECT_EQ(settings.c_iflag & c.iflagMask, c.iflag);
        }
    }

    // The flow-control characters.
    TComm comm;
    comm.SetCommName(mPair.PortA());
    comm.SetXonChar(0x05);
    ASSERT_TRUE(comm.SetPortOpen(true));
    comm.SetXoffChar(0x06);
    const termios settings = DeviceSettings(mPair.PortA());
    EXPECT_EQ(settings.c_cc[VSTART], 0x05);
    EXPECT_EQ(settings.c_cc[VSTOP], 0x06);
}

TEST_F(TCommTest, XoffFromThePeerHoldsTheOutputUntilXon)
{
    QByteArray atA;
    QByteArray atB;
    auto a = std::make_unique<TComm>();
    a->SetCommName(mPair.PortA());
    a->SetOutx_XonXoffFlow(true);
    a->OnReceiveData = [&](const QByteArray& block) { atA += block; };
    ASSERT_TRUE(a->SetPortOpen(true));
    auto b = OpenEnd(mPair.PortB(), &atB);

    // XOFF, then a byte of data: once the byte has arrived, the line has taken the XOFF.
    ASSERT_TRUE(b->QueueOutput(QByteArray(1, char(19)) + 'm'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atA.isEmpty(); }, kEventWaitMs));
    ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("held")));
    // Nothing may come while held: a bounded look, as there is no event for "nothing sent".
    QTest::qWait(100);
    EXPECT_TRUE(atB.isEmpty()) << "sent while held";
    ASSERT_TRUE(b->QueueOutput(QByteArray(1, char(17))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 4; }, kEventWaitMs));
    EXPECT_TRUE(a->PortOpen()) << "a held line is no failure";
    EXPECT_EQ(atB, "held");
    EXPECT_EQ(atA, "m") << "XON and XOFF are the line's, not data";
}

TEST_F(TCommTest, ReadLengthAndIntervalShapeTheBlocks)
{
    struct Case
    {
        const char* what;
        int inputLen;
        quint32 intervalMs;
        // Bytes delivered in blocks before the second part is sent (0: it is sent once the
        // first part has left, well within the interval).
        int deliveredFirst;
        QList<QByteArray> blocks;
    };
    const Case cases[] = {
        {"a quiet interval ends the block", 0, 300, 0, {"abcdef"}},
        {"without an interval each arrival is a block", 0, 0, 3, {"abc", "def"}},
        {"blocks of the read length", 2, 300, 2, {"ab", "cd", "ef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> blocks;
        auto a = OpenEnd(mPair.PortA(), nullptr);
        int drained = 0;
        a->OnSendDataEmpty = [&] { ++drained; };
        TComm b;
        b.SetCommName(mPair.PortB());
        b.SetInputLen(c.inputLen);
        b.SetReadIntervalTimeout(c.intervalMs);
        b.OnReceiveData = [&](const QByteArray& block) { blocks << block; };
        ASSERT_TRUE(b.SetPortOpen(true));
        ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("abc")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return drained == 1; }, kEventWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return blocks.join().size() >= c.deliveredFirst; },
                                    kEventWaitMs));
        ASSERT_TRUE(a->QueueOutput(QByteArrayLiteral("def")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return blocks.join().size() >= 6; }, kEventWaitMs));
        EXPECT_EQ(blocks, c.blocks);
    }
}

TEST_F(TCommTest, OutputSendsTheTextInTheLegacyCodePageAndTheDrainIsReported)
{
    QByteArray atB;
    auto a = OpenEnd(mPair.PortA(), nullptr);
    auto b = OpenEnd(mPair.PortB(), &atB);
    int drained = 0;
    a->OnSendDataEmpty = [&] { ++drained; };
    a->SetOutput(QString());
    QTest::qWait(30);
    EXPECT_EQ(drained, 0) << "an empty text sends nothing";

    a->SetOutput(QStringLiteral("屏幕S1"));
    EXPECT_EQ(drained, 0) << "reported from the thread's events, not from inside the write";
    ASSERT_TRUE(QTest::qWaitFor([&] { return atB.size() >= 6; }, kEventWaitMs));
    EXPECT_EQ(atB, QByteArray("\xC6\xC1\xC4\xBB"
                              "S1"));
    EXPECT_EQ(a->Output(), QStringLiteral("屏幕S1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drained == 1; }, kEventWaitMs));
}

TEST_F(TCommTest, APseudoTerminalHasNoModemLines)
{
    QByteArray ignored;
    auto a = OpenEnd(mPair.PortA(), &ignored);
    int changes = 0;
    a->OnModemStateChange = [&](int) { ++changes; };
    EXPECT_FALSE(a->ModemLinesAvailable());
    QTest::qWait(3 * TComm::kModemPollMs);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(a->PortOpen());
}

TEST_F(TCommTest, OutputHeldPastTheWriteTimeOutFailsTheLine)
{
    QByteArray atA;
    auto a = std::make_unique<TComm>();
    a->SetCommName(mPair.PortA());
    a->SetOutx_XonXoffFlow(true);
    a->SetWriteTotalTimeoutConstant(200);
    a->OnReceiveData = [&](const QByteArray& block) { atA += block; };
    QString reason;
    a->OnRequestHangup = [&](const QString& text) { reason = text; };
    ASSERT_TRUE(a->SetPortOpen(true));
    QByteArray atB;
    auto b = OpenEnd(mPair.PortB(), &atB);
    // XOFF, then a byte of data: once the byte has arrived, the line has taken the XOFF.
    ASSERT_TRUE(b->QueueOutput(QByteArray(1, char(19)) + 'm'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atA.isEmpty(); }, kEventWaitMs));
    // More than the device can take while the line is held.
    ASSERT_TRUE(a->QueueOutput(QByteArray(1 << 20, 'x')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reason.isEmpty(); }, kEventWaitMs));
    EXPECT_FALSE(a->PortOpen());
    EXPECT_TRUE(reason.contains(QStringLiteral("within the time"))) << reason.toStdString();
}

} // namespace
