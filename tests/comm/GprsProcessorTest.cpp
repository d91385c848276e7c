// Exchanges through the fake relay service on 127.0.0.1: a card behind an online terminal, the
// device states, messages the transport must ignore, refused connections and logins.
#include "comm/transports/GprsProcessor.h"

#include "comm/transports/GprsHelper2.h"
#include "comm/transports/GprsRelayMessage.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/settings/TGprsParameterInfo.h"
#include "tests/support/card/SimulatedCard.h"
#include "tests/support/ShippedLanguage.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using State = FakeGprsRelay::TerminalState;

// Request frame for most exchanges here. The relay's record of client messages is compared against
// it byte for byte.
const QByteArray kScreenOn("QBB0001000000500002S1QBE39");
// The card's "0" to screen on (made on use: the card's frame writer has statics of its own).
QByteArray Reply()
{
    // A reply with code 5050 and data "0", the values the successful exchanges check for.
    return simcard::WriteFrame("0000", "0001", 5050, "0");
}
// Ten characters, within the sixteen that the id field of a relay message can carry.
const QString kId = QStringLiteral("1234567890");

class GprsProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before any transport exists, so TearDown can check that every test released the
        // handles it opened.
        mConnectionsBefore = GprsHelper2::OpenConnections();
        mLink.SetModemId(kId);
        mLink.SetIp(QStringLiteral("127.0.0.1"));
        mLink.SetPort(mRelay.Port());
        // Login is off by default; only the login tests turn it on.
        mLink.SetEnableAuth(false);
    }

    void TearDown() override
    {
        // Every transport let go of its relay connection.
        EXPECT_EQ(GprsHelper2::OpenConnections(), mConnectionsBefore);
        // The relay closes its side asynchronously, hence the wait rather than a direct
        // comparison.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mRelay.OpenConnections() == 0; }, kEventWaitMs));
    }

    // Returns null only when Open fails. The processor, and with it its relay connection, is
    // destroyed on return, which the counts in TearDown depend on.
    std::unique_ptr<TProtocolResult> Exchange(int timeoutMs, const QByteArray& frame = kScreenOn)
    {
        GprsProcessor processor(&mLink, timeoutMs);
        if (!processor.Open())
            return nullptr;
        return processor.ExecuteBytes(frame);
    }

    FakeGprsRelay mRelay;
    TGprsParameterInfo mLink;
    int mConnectionsBefore = 0;
};

TEST_F(GprsProcessorTest, FullExchangeWithACardBehindTheRelay)
{
    simcard::SimulatedCard card;
    // The relay routes whatever arrives for kId to this card and sends the card's answers back as
    // data messages.
    mRelay.AttachCard(kId, card);
    // Registration makes "GprsProcessor" creatable by name through the registry.
    RegisterTransports();
    auto processor =
        ProcessorRegistry::Instance().Create(QStringLiteral("GprsProcessor"), &mLink, 2000);
    ASSERT_TRUE(processor->Open());
    const auto result = processor->ExecuteBytes(kScreenOn);
    // The error text is streamed so that a failure shows why the exchange did not succeed.
    EXPECT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(result->ReplyCode(), 5050);
    EXPECT_EQ(result->ReplyData(), QByteArray("0"));
    ASSERT_EQ(card.RequestCount(), 1);
    EXPECT_TRUE(card.Problems().isEmpty());

    // The frame travelled in one relay message: id, type 0, length, frame.
    const QList<QByteArray> sent = mRelay.MessagesFromClients();
    ASSERT_EQ(sent.size(), 1);
    // Exactly one message was sent, because the card answered the first send and no resend was
    // needed.
    EXPECT_EQ(sent.first(), GprsRelayMessage::PackData(kId, kScreenOn));
}

TEST_F(GprsProcessorTest, DeviceStatesEndTheExchangeAtOnce)
{
    struct Case
    {
        const char* what;
        QString id;
        State state;
        ResultCodeType expected;
    };
    const Case cases[] = {
        {"not existing", QStringLiteral("111"), State::NotExists, ResultCodeType::ColonyNotExists},
        {"unknown to the relay", QStringLiteral("999"), State::NotExists,
         ResultCodeType::ColonyNotExists},
        {"offline", QStringLiteral("222"), State::Offline, ResultCodeType::ColonyOffline},
        {"busy", QStringLiteral("333"), State::Busy, ResultCodeType::ColonyBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "999" is never added, so the relay itself reports the device as not existing.
        if (c.id != QStringLiteral("999"))
            mRelay.AddTerminal(c.id, c.state);
        mLink.SetModemId(c.id);
        // Counted per case because the relay's record of client messages grows across the loop.
        const int sentBefore = int(mRelay.MessagesFromClients().size());
        // A wait this long would fail the test's time if the state did not end it.
        const auto result = Exchange(20000);
        // Each state message ends the wait at once; the exchange neither times out nor resends.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), c.expected);
        EXPECT_EQ(mRelay.MessagesFromClients().size(), sentBefore + 1); // no resend
    }
}

TEST_F(GprsProcessorTest, MessagesNotMeantAsTheReplyAreIgnored)
{
    // Bytes 34 and 35 are the little-endian length. 0xD5 and 0x05 give 0x05D5 = 1493, one past the
    // 1492-byte payload field, so this message must be dropped.
    QByteArray oversized = GprsRelayMessage::PackData(kId, Reply());
    oversized[34] = char(0xD5); // 1493
    oversized[35] = char(0x05);
    // All five messages answer the single frame. Only the last one is data for kId. Before it come
    // data for another id, status 0, an unknown type 9 and the oversized message. All four are
    // ignored, so the exchange succeeds on one send.
    mRelay.AddRawTerminal(kId, [oversized](const QByteArray&) {
        return QList<QByteArray>{
            GprsRelayMessage::PackData(QStringLiteral("1234567891"), Reply()),
            GprsRelayMessage::PackStatus(kId, 0),
            GprsRelayMessage::Pack(kId, 9, Reply()),
            oversized,
            GprsRelayMessage::PackData(kId, Reply()),
        };
    });
    const auto result = Exchange(2000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyCode(), 5050);
    // Messages that are ignored do not start a resend.
    EXPECT_EQ(mRelay.MessagesFromClients().size(), 1);
}

TEST_F(GprsProcessorTest, AReplyForAnotherDeviceDoesNotEndTheWait)
{
    mRelay.AddRawTerminal(kId, [](const QByteArray&) {
        // The only answer ever given is addressed to id "42", so no reply for kId arrives.
        return QList<QByteArray>{GprsRelayMessage::PackData(QStringLiteral("42"), Reply())};
    });
    // A 150 ms wait keeps the three full waits short.
    const auto result = Exchange(150);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    // Three messages: the first send and two resends, each waiting out its time before the
    // exchange gives up.
    EXPECT_EQ(mRelay.MessagesFromClients().size(), 3);
}

TEST_F(GprsProcessorTest, AReplyHeldBeforeTheSendIsNoAnswer)
{
    // The relay still holds a reply for the device from an earlier exchange and hands it over
    // the moment the connection is made; the card's real answer comes only to the frame.
    simcard::SimulatedCard card;
    mRelay.AttachCard(kId, card);
    // Code 5051 and data "stale" differ from the card's real answer, so the checks below show
    // which reply was taken.
    mRelay.SetGreetingMessages(
        {GprsRelayMessage::PackData(kId, simcard::WriteFrame("0000", "0001", 5051, "stale"))});
    // The held reply comes in the relay's one write with its greeting, which the connection
    // reads before it is made: it has arrived before the frame leaves.
    GprsProcessor processor(&mLink, 2000);
    ASSERT_TRUE(processor.Open());
    const auto result = processor.ExecuteBytes(kScreenOn);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    // 5050 shows that the held 5051 reply was not accepted as the answer.
    EXPECT_EQ(result->ReplyCode(), 5050);
    EXPECT_EQ(result->ReplyData(), "0");
    // The card answered once, so the stale reply did not cause a resend either.
    EXPECT_EQ(card.RequestCount(), 1);
}

TEST_F(GprsProcessorTest, SilentCardIsAskedThreeTimesOverAboutThreeWaits)
{
    simcard::SimulatedCard card;
    // A silent card records each request but never answers.
    card.SetSilent(true);
    mRelay.AttachCard(kId, card);
    constexpr int kTimeoutMs = 200;
    QElapsedTimer clock;
    clock.start();
    const auto result = Exchange(kTimeoutMs);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    // Three sends and no fourth, each followed by its whole wait.
    EXPECT_EQ(card.RequestCount(), 3);
    EXPECT_EQ(mRelay.MessagesFromClients().size(), 3);
    // With 200 ms waits, the exchange must take at least 600 ms.
    EXPECT_GE(elapsed, 3 * kTimeoutMs) << "three full waits";
}

TEST_F(GprsProcessorTest, CardFaultsTravelThroughTheRelay)
{
    using simcard::Fault;
    using simcard::FaultKind;
    // Builds a Fault with the given kind. thenGood and delayMs default to no follow-up and no
    // delay.
    const auto fault = [](FaultKind kind, bool thenGood = false, int delayMs = 0) {
        Fault f;
        f.kind = kind;
        f.thenGood = thenGood;
        f.delayMs = delayMs;
        return f;
    };
    struct Case
    {
        const char* what;
        QList<Fault> faults;
        int timeoutMs;
        ResultCodeType state;
        int requests;
        // A reply the card sends right behind a bad one may come before or after the resend.
        int moreRequestsAllowed = 0;
    };
    // Cases with 150 ms waits expect the first wait to pass and the resend to be answered. Cases
    // with 1000 ms waits expect the reply within the first wait.
    const Case cases[] = {
        {"dropped, answered to the resend", {fault(FaultKind::Drop)}, 150, ResultCodeType::Success, 2},
        {"delayed within the wait", {fault(FaultKind::Delay, false, 60)}, 1000,
         ResultCodeType::Success, 1},
        // Each reply comes long after all three waits together, however slowly they run.
        {"delayed past every wait",
         {fault(FaultKind::Delay, false, 2000), fault(FaultKind::Delay, false, 2000),
          fault(FaultKind::Delay, false, 2000)},
         80, ResultCodeType::UnauthorizedAccessReplyPacket, 3},
        {"bad checksum, then the good reply", {fault(FaultKind::BadChecksum, true)}, 1000,
         ResultCodeType::Success, 1, 1},
        {"bad checksum alone, resent", {fault(FaultKind::BadChecksum)}, 150,
         ResultCodeType::Success, 2},
        {"split over two messages", {fault(FaultKind::Split, false, 20)}, 1000,
         ResultCodeType::Success, 1},
        {"wrong address pair, resent", {fault(FaultKind::WrongAddressPair)}, 150,
         ResultCodeType::Success, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simcard::SimulatedCard card;
        for (const Fault& f : c.faults)
            card.QueueFault(f);
        // A fresh card is attached for every case, replacing the previous one for kId.
        mRelay.AttachCard(kId, card);
        const auto result = Exchange(c.timeoutMs);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), c.state);
        if (c.state == ResultCodeType::Success) {
            // The reply data is checked only when the exchange succeeded.
            EXPECT_EQ(result->ReplyData(), "0");
        }
        EXPECT_GE(card.RequestCount(), c.requests);
        // moreRequestsAllowed widens the upper bound only for the case whose good reply may race
        // the resend.
        EXPECT_LE(card.RequestCount(), c.requests + c.moreRequestsAllowed);
        // The card found nothing wrong in any request it received.
        EXPECT_TRUE(card.Problems().isEmpty());
        // The relay lets go of the card before it goes: no session is left to route to it.
        mRelay.AddTerminal(kId, State::Offline);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mRelay.OpenConnections() == 0; }, kEventWaitMs));
    }
}

TEST_F(GprsProcessorTest, ABusyCardAnswersItsStatusThroughTheRelay)
{
    simcard::SimulatedCard card;
    // The card is set to answer with status data "9". The exchange still counts as a Success; only
    // the reply data changes.
    card.SetStatus(50, 9);
    mRelay.AttachCard(kId, card);
    const auto result = Exchange(2000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyData(), "9");
}

TEST_F(GprsProcessorTest, LoginWithTheRightPassword)
{
    simcard::SimulatedCard card;
    mRelay.AttachCard(kId, card);
    // The relay accepts only account "admin" with password "729".
    mRelay.RequireLogin(QStringLiteral("admin"), QStringLiteral("729"));
    // Login is on, with the same credentials the relay demands.
    mLink.SetEnableAuth(true);
    mLink.SetAccount(QStringLiteral("admin"));
    mLink.SetPassword(QStringLiteral("729"));
    const auto result = Exchange(2000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
}

TEST_F(GprsProcessorTest, RefusedConnectionsAndLoginsRaiseAndLeaveNoConnection)
{
    mRelay.RequireLogin(QStringLiteral("admin"), QStringLiteral("729"));
    // Listening and then closing leaves a port that nothing listens on, for the "nothing listens"
    // cases.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const int closedPort = closed.serverPort();
    closed.close();
    struct Case
    {
        const char* what;
        int port;
        bool auth;
        QString password;
        QString message;
        int language; // 0: the built-in texts; else the system language of a shipped file
    };
    // The two errors are messages like every other: the English file translates them.
    const Case cases[] = {
        {"nothing listens", closedPort, false, QString(), QStringLiteral("无法连接GPRS服务器！"), 0},
        {"wrong password", mRelay.Port(), true, QStringLiteral("730"),
         QStringLiteral("GPRS验证的账号密码不正确！"), 0},
        {"nothing listens, in English", closedPort, false, QString(),
         QStringLiteral("The GPRS server cannot be reached."), 1033},
        {"wrong password, in English", mRelay.Port(), true, QStringLiteral("730"),
         QStringLiteral("The GPRS server refused the account name or password."), 1033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ShippedLanguage> language;
        if (c.language != 0) {
            // The shipped language lives only for this iteration, so cases with language 0 use the
            // built-in texts.
            language = std::make_unique<ShippedLanguage>(c.language);
            ASSERT_TRUE(language->IsActive());
        }
        mLink.SetPort(c.port);
        mLink.SetEnableAuth(c.auth);
        mLink.SetAccount(QStringLiteral("admin"));
        mLink.SetPassword(c.password);
        try {
            // Construction itself connects and, with auth on, logs in. A refusal therefore
            // surfaces as an Exception here, and ADD_FAILURE runs only if nothing was thrown.
            GprsProcessor processor(&mLink, 1000);
            ADD_FAILURE() << "the transport was made";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // Even a refused construction must leave no handle counted.
        EXPECT_EQ(GprsHelper2::OpenConnections(), mConnectionsBefore);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mRelay.OpenConnections() == 0; }, kEventWaitMs));
    }
}

TEST_F(GprsProcessorTest, DeviceIdsThatCannotBeUsedAreRefusedBeforeConnecting)
{
    // Seventeen characters exceed the sixteen-byte id field, and the two CJK characters have no
    // Latin-1 form.
    const QString ids[] = {QString(17, QLatin1Char('7')), QStringLiteral("\u7ec8\u7aef")};
    for (const QString& id : ids) {
        mLink.SetModemId(id);
        // Construction rejects each of these ids by throwing.
        EXPECT_THROW(GprsProcessor(&mLink, 1000), Exception);
    }
    // No bytes reached the relay, showing that the id is checked before any connection is made.
    EXPECT_TRUE(mRelay.BytesFromClients().isEmpty());
}

TEST_F(GprsProcessorTest, ATransportThatNeverRanStillClosesItsConnection)
{
    {
        GprsProcessor processor(&mLink, 1000);
        // The constructor alone opens the relay connection: the handle is positive and the count
        // rises by one.
        EXPECT_GT(processor.Handle(), 0);
        EXPECT_EQ(GprsHelper2::OpenConnections(), mConnectionsBefore + 1);
    }
    // Destruction closes the connection even though Open and ExecuteBytes were never called.
    EXPECT_EQ(GprsHelper2::OpenConnections(), mConnectionsBefore);
}

TEST_F(GprsProcessorTest, AFrameThatDoesNotFitAMessageIsRefused)
{
    mRelay.AddTerminal(kId, State::Online);
    // 1493 bytes is one more than the 1492-byte payload field, so the frame is refused without
    // being sent.
    const auto result = Exchange(1000, QByteArray(1493, 'x'));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::OpenPortFail);
    EXPECT_TRUE(mRelay.MessagesFromClients().isEmpty());
}

} // namespace
