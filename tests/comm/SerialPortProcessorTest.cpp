// Exchanges over a real pseudo-terminal pair with the simulated card on its far end: answers,
// split replies, a port held by another transport, a missing device and a pulled cable.
#include "comm/transports/SerialPortProcessor.h"

#include "comm/serial/TComm.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/NowSource.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TGprsParameterInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "tests/support/card/RequestTiming.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPortInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray kScreenOn("QBB0001000000500002S1QBE39");

class SerialPortProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mPair.IsValid()) << mPair.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(mCard.Start(mPair.PortB(), &error)) << error.toStdString();
        mLink.SetPortName(mPair.PortA());
        mLink.SetBaudRate(115200);
    }

    void TearDown() override
    {
        EXPECT_TRUE(mCard.Card().Problems().isEmpty())
            << mCard.Card().Problems().join(u'\n').toStdString();
    }

    PtyPair mPair;
    simcard::SimulatedSerialCard mCard;
    TSerialPortParameterInfo mLink;
};

TEST_F(SerialPortProcessorTest, FullExchange)
{
    RegisterTransports();
    auto processor =
        ProcessorRegistry::Instance().Create(QStringLiteral("SerialPortProcessor"), &mLink, 2000);
    ASSERT_TRUE(processor->Open());
    const auto result = processor->ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(result->ReplyCode(), 5050);
    EXPECT_EQ(result->ReplyData(), QByteArray("0"));
    ASSERT_EQ(mCard.Card().RequestCount(), 1);
    EXPECT_EQ(mCard.Card().Requests().first().frame.raw, kScreenOn);
    // The exchange closed the port: the next transport gets it.
    SerialPortProcessor next(&mLink, 2000);
    EXPECT_TRUE(next.Open());
}

// Two frames of one run, each over its own transport on the line the run keeps (as a
// brightness setting and its save would be): the card repeats its answer to the first some
// milliseconds later and refuses the second only after that copy. Whether the copy comes
// before the second frame leaves or while it awaits its answer, the card has answered more
// often than it was asked, and the run's closing listen, or the second exchange, says so.
TEST_F(SerialPortProcessorTest, ARepeatedReplyToTheFrameBeforeShowsAsOneReplyTooMany)
{
    const QByteArray save("QBB0001000000520017SAVE_DISPLAY_PARAQBEE4");
    for (const int copyMs : {0, 5, 20, 40, 150}) {
        SCOPED_TRACE(copyMs);
        mCard.Card().ClearRecords();
        mCard.Card().ClearFaults();
        simcard::Fault twice;
        twice.kind = simcard::FaultKind::Duplicate;
        twice.delayMs = copyMs;
        mCard.Card().QueueFaultFor(50, twice);
        simcard::Fault slow;
        slow.kind = simcard::FaultKind::Delay;
        slow.delayMs = copyMs + 100;
        mCard.Card().QueueFaultFor(52, slow);
        mCard.Card().SetStatus(52, 1);
        const LinkHold run;
        {
            SerialPortProcessor first(&mLink, 2000);
            ASSERT_TRUE(first.Open());
            const auto result = first.ExecuteBytes(kScreenOn);
            if (result->RepliesUnmatched())
                continue; // the copy came within the first exchange
            ASSERT_EQ(result->State(), ResultCodeType::Success);
            EXPECT_EQ(result->ReplyData(), QByteArray("0"));
        }
        SerialPortProcessor second(&mLink, 2000);
        ASSERT_TRUE(second.Open());
        const auto result = second.ExecuteBytes(save);
        if (!result->RepliesUnmatched()) {
            // The copy was taken for the second frame's answer: one answer is left over.
            EXPECT_EQ(result->State(), ResultCodeType::Success);
            SerialPortProcessor after(&mLink, 2000);
            ASSERT_TRUE(after.Open());
            EXPECT_TRUE(after.ListenAfterRun(2000));
        }
        EXPECT_LE(mCard.Card().RequestCount(52), 1) << "the frame was sent again";
    }
}

// Within a run, an exchange that had to send its frame again is owed the answer to its other
// send: a card slower than the wait answers both. The next frame leaves only once that answer
// has come, and it does not take it for its own: the card's refusal of the next frame is what
// that exchange reports.
TEST_F(SerialPortProcessorTest, TheAnswerOwedToAResentFrameIsDroppedBeforeTheNextLeaves)
{
    const QByteArray save("QBB0001000000520017SAVE_DISPLAY_PARAQBEE4");
    simcard::Fault slow;
    slow.kind = simcard::FaultKind::Delay;
    slow.delayMs = 450; // after a wait of 300 ms
    mCard.Card().SetEveryReplyFault(slow);
    mCard.Card().SetStatus(52, 1);
    const LinkHold run;
    {
        SerialPortProcessor first(&mLink, 300);
        ASSERT_TRUE(first.Open());
        const auto result = first.ExecuteBytes(kScreenOn);
        ASSERT_EQ(result->State(), ResultCodeType::Success);
        // Sent again at least once (more on a machine too busy to take the answer in time).
        EXPECT_GE(mCard.Card().RequestCount(50), 2);
    }
    SerialPortProcessor second(&mLink, 300);
    ASSERT_TRUE(second.Open());
    const auto result = second.ExecuteBytes(save);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyCode(), 5052);
    EXPECT_EQ(result->ReplyData(), QByteArray("1"));
    EXPECT_FALSE(result->RepliesUnmatched());
    // The card saw the save only once the answer to the screen-on's last send had left it,
    // 450 ms after that send reached it.
    const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
    qint64 lastScreenOnNs = -1;
    qint64 saveNs = -1;
    for (const simcard::ReceivedRequest& request : requests) {
        if (request.frame.code == 50 && saveNs < 0)
            lastScreenOnNs = request.receivedAtNs;
        else if (request.frame.code == 52 && saveNs < 0)
            saveNs = request.receivedAtNs;
    }
    ASSERT_GE(lastScreenOnNs, 0);
    ASSERT_GE(saveNs, 0);
    EXPECT_GE((saveNs - lastScreenOnNs) / 1000000, 450 / 2);
}

TEST_F(SerialPortProcessorTest, FramesAndReceivedBlocksAreLoggedAsHex)
{
    TempFolder base;
    InstallFolders::SetAppPath(base.Path());
    // The log is named after the program clock's day, pinned so midnight cannot move it.
    const NowSource::FixedScope now(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59)));
    TLogHandler::Start();
    {
        SerialPortProcessor processor(&mLink, 2000);
        ASSERT_TRUE(processor.Open());
        EXPECT_TRUE(processor.ExecuteBytes(kScreenOn)->IsSuccess());
    }
    TLogHandler::Stop();
    InstallFolders::SetAppPath(QString());

    QFile log(base.File(QStringLiteral("logs/")) +
              QStringLiteral("20261216.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QByteArray reply = simcard::WriteFrame("0000", "0001", 5050, "0");
    EXPECT_TRUE(text.contains(TLogHandler::HexText(kScreenOn.constData(), int(kScreenOn.size()))));
    EXPECT_TRUE(text.contains(TLogHandler::HexText(reply.constData(), int(reply.size()))));
}

TEST_F(SerialPortProcessorTest, ReplySplitIntoTwoWritesApartIsAccepted)
{
    simcard::Fault split;
    split.kind = simcard::FaultKind::Split;
    split.parts = 2;
    split.delayMs = 150;
    mCard.Card().QueueFault(split);
    SerialPortProcessor processor(&mLink, 2000);
    ASSERT_TRUE(processor.Open());
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
}

TEST_F(SerialPortProcessorTest, ACorruptReplyIsSentAgainAtOnce)
{
    // Waits far longer than the test may take: only resends that do not sit them out pass, and
    // the watchdog ends an exchange that would.
    constexpr int kLongWaitMs = 60000;
    struct Case
    {
        const char* name;
        bool everyReply;
        ResultCodeType state;
    };
    const Case cases[] = {
        {"one corrupt reply, then a good one", false, ResultCodeType::Success},
        {"a card that corrupts every reply", true, ResultCodeType::UnauthorizedAccessReplyPacket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mCard.Card().ClearRecords();
        if (c.everyReply)
            mCard.Card().SetEveryReplyFault(simcard::FaultKind::BadChecksum);
        else
            mCard.Card().QueueFault(simcard::FaultKind::BadChecksum);
        SerialPortProcessor processor(&mLink, kLongWaitMs);
        ASSERT_TRUE(processor.Open());
        std::unique_ptr<TProtocolResult> result;
        {
            simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, 15000);
            result = processor.ExecuteBytes(kScreenOn);
            EXPECT_FALSE(watchdog.Fired()) << "the exchange waited out its time";
        }
        mCard.Card().SetEveryReplyFault(simcard::FaultKind::None);
        EXPECT_EQ(result->State(), c.state);
        const int sends = c.everyReply ? 3 : 2;
        EXPECT_TRUE(mCard.Card().WaitForRequests(sends, 5000));
        const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
        ASSERT_EQ(requests.size(), sends);
        for (int i = 1; i < requests.size(); ++i)
            simcard::ExpectResentWithoutWaiting(requests[i - 1], requests[i], kLongWaitMs);
    }
}

TEST_F(SerialPortProcessorTest, SilentCardIsAskedThreeTimes)
{
    mCard.Card().SetSilent(true);
    constexpr int kTimeoutMs = 200;
    SerialPortProcessor processor(&mLink, kTimeoutMs);
    ASSERT_TRUE(processor.Open());
    QElapsedTimer clock;
    clock.start();
    const auto result = processor.ExecuteBytes(kScreenOn);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_TRUE(mCard.Card().WaitForRequests(3, 2000));
    // Three sends and no fourth, each wait at least the whole delay.
    ASSERT_EQ(mCard.Card().RequestCount(), 3);
    EXPECT_GE(elapsed, 3 * kTimeoutMs) << "three full waits";
    const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
    for (int i = 1; i < requests.size(); ++i)
        simcard::ExpectResentAfterAWholeWait(requests[i - 1], requests[i], kTimeoutMs);
}

TEST_F(SerialPortProcessorTest, ADelayedReplyAndABusyStatusArriveWhole)
{
    simcard::Fault late;
    late.kind = simcard::FaultKind::Delay;
    late.delayMs = 120;
    mCard.Card().QueueFault(late);
    mCard.Card().SetStatus(50, 9);
    SerialPortProcessor processor(&mLink, 1000);
    ASSERT_TRUE(processor.Open());
    QElapsedTimer clock;
    clock.start();
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_GE(clock.elapsed(), 120);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyData(), "9");
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
}

TEST_F(SerialPortProcessorTest, ASecondTransportOnTheSamePortFailsToOpen)
{
    SerialPortProcessor holder(&mLink, 2000);
    ASSERT_TRUE(holder.Open());
    SerialPortProcessor second(&mLink, 2000);
    EXPECT_FALSE(second.Open());
    // Sending opens the port when it is not open; that fails the same way.
    const auto result = second.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::OpenPortFail);
    EXPECT_TRUE(result->ErrorText().contains(TComm::kOpenFailed));
    EXPECT_EQ(mCard.Card().RequestCount(), 0);
}

TEST_F(SerialPortProcessorTest, AMissingDeviceFailsToOpen)
{
    TSerialPortParameterInfo missing;
    missing.SetPortName(mPair.PortA() + QStringLiteral("-gone"));
    SerialPortProcessor processor(&missing, 2000);
    EXPECT_FALSE(processor.Open());
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::OpenPortFail);
    EXPECT_FALSE(result->ErrorText().isEmpty());
}

TEST_F(SerialPortProcessorTest, APulledCableEndsTheExchangeAtOnce)
{
    mCard.Card().SetSilent(true);
    // One wait is long; three would be longer still. The hang-up must end it well before.
    const int timeoutMs = 10000;
    SerialPortProcessor processor(&mLink, timeoutMs);
    ASSERT_TRUE(processor.Open());
    QTimer::singleShot(100, [this] { mPair.Kill(); });
    QElapsedTimer clock;
    clock.start();
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_LT(clock.elapsed(), timeoutMs);
    EXPECT_EQ(result->State(), ResultCodeType::Fail);
    EXPECT_FALSE(result->ErrorText().isEmpty());
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
}

TEST_F(SerialPortProcessorTest, AWindowsPortNameIsRefusedWithAClearMessage)
{
    for (const QString& name :
         {QStringLiteral("COM1"), QStringLiteral("COM12"), QStringLiteral("com3")}) {
        TSerialPortParameterInfo old;
        old.SetPortName(name);
        SerialPortProcessor processor(&old, 500);
        EXPECT_FALSE(processor.Open()) << name.toStdString();
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_EQ(result->State(), ResultCodeType::OpenPortFail) << name.toStdString();
        EXPECT_TRUE(result->ErrorText().contains(u'"' + name + u'"'))
            << result->ErrorText().toStdString();
        EXPECT_TRUE(result->ErrorText().contains(QStringLiteral("Windows")));
    }
    EXPECT_EQ(mCard.Card().RequestCount(), 0);
}

TEST_F(SerialPortProcessorTest, DeviceNamesAreUsedAsTheyAre)
{
    for (const QString& name : {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("ttyS0"),
                                QStringLiteral("COM"), QStringLiteral("/dev/COM1x"), mPair.PortA()}) {
        EXPECT_TRUE(SerialPortProcessor::WindowsPortNameRefusal(name).isEmpty())
            << name.toStdString();
        TSerialPortParameterInfo link;
        link.SetPortName(name);
        SerialPortProcessor processor(&link, 500);
        EXPECT_EQ(processor.Comm().CommName(), name);
    }
    // The pseudo-terminal's path opens and carries an exchange.
    SerialPortProcessor processor(&mLink, 2000);
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
}

TEST(SerialPortProcessorCreationTest, TheSystemsPortsAreListedThroughTheOneLister)
{
    RegisterTransports();
    QStringList expected;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        expected << port.portName();
    QStringList listed;
    ASSERT_TRUE(ListSerialPorts(listed));
    EXPECT_EQ(listed, expected);
    // A test's lister replaces the system's, and an empty one brings it back.
    SetSerialPortLister([](QStringList& names) {
        names << QStringLiteral("pty-of-the-test");
        return true;
    });
    listed.clear();
    ASSERT_TRUE(ListSerialPorts(listed));
    EXPECT_EQ(listed, QStringList{QStringLiteral("pty-of-the-test")});
    SetSerialPortLister({});
    listed.clear();
    ASSERT_TRUE(ListSerialPorts(listed));
    EXPECT_EQ(listed, expected);
}

TEST(SerialPortProcessorCreationTest, RefusesSettingsThatNameNoSerialPort)
{
    TSerialPortParameterInfo unnamed;
    unnamed.SetPortName(QStringLiteral("  "));
    TSerialPortParameterInfo noBaud;
    noBaud.SetBaudRate(0);
    TGprsParameterInfo gprs;
    ProtocolParameterInfo* const cases[] = {&unnamed, &noBaud, &gprs};
    for (ProtocolParameterInfo* info : cases)
        EXPECT_THROW(SerialPortProcessor(info, 1000), Exception);
}

} // namespace
