// Exchanges over real UDP sockets on the loopback network with the simulated card: answers,
// resends, silence, cancelling, corrupt and foreign datagrams, broadcasts and send failures.
#include "comm/frames/ControlCardProtocol.h"
#include "comm/protocol/ProtocolManager.h"
#include "comm/protocol/TCancelToken.h"
#include "comm/transports/DirectUdpProcessor.h"
#include "comm/transports/HostLookup.h"
#include "comm/transports/LinkHold.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "comm/transports/TDealUdpDataThread.h"
#include "comm/transports/UdpProcessor.h"
#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TNetWorkParameterInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "tests/support/card/RequestTiming.h"
#include "tests/support/card/SimCardFrame.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using simcard::Fault;
using simcard::FaultKind;

const QByteArray kScreenOn("QBB0001000000500002S1QBE39");

class UdpProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A Delay second lasts 10 ms here: a card that never answers costs 3 x 60 ms.
        LinkTiming::SetDelayUnitMs(10);
        QString error;
        ASSERT_TRUE(mCard.Start(true, &error)) << error.toStdString();
        mLink = std::make_unique<TNetWorkParameterInfo>(QStringLiteral("127.0.0.1"), mCard.Port());
    }

    void TearDown() override
    {
        LinkTiming::SetDelayUnitMs(0);
        UdpProcessor::ResetBroadcastRoute();
        EXPECT_TRUE(mCard.Card().Problems().isEmpty())
            << mCard.Card().Problems().join(u'\n').toStdString();
    }

    // One exchange over a fresh transport, as the protocol manager runs every frame.
    std::unique_ptr<TProtocolResult> Exchange(int timeoutMs, const QByteArray& frame = kScreenOn)
    {
        UdpProcessor processor(mLink.get(), timeoutMs);
        if (!processor.Open())
            return nullptr;
        return processor.ExecuteBytes(frame);
    }

    simcard::SimulatedUdpCard mCard;
    std::unique_ptr<TNetWorkParameterInfo> mLink;
};

TEST_F(UdpProcessorTest, CardAnswers)
{
    ControlCardProtocol query(54);
    query.MakeQueryBody();
    const std::unique_ptr<IBuffer> frame = query.Build();

    UdpProcessor processor(mLink.get(), LinkTiming::TimeoutMs(100));
    ASSERT_TRUE(processor.Open());
    const auto result = processor.ExecuteNamed(*frame, QStringLiteral("card"), 3);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyCode(), 5054);
    EXPECT_TRUE(result->ReplyData().startsWith("PMA2,V3,"));
    EXPECT_EQ(result->Name(), QStringLiteral("card"));
    EXPECT_EQ(result->Number(), 3);
    ASSERT_EQ(mCard.Card().RequestCount(), 1);
    EXPECT_EQ(mCard.Card().Requests()[0].frame.raw, frame->BytesAt(0, frame->Position()));
}

TEST_F(UdpProcessorTest, CardAnswersOnlyAfterAResend)
{
    mCard.Card().QueueFault(FaultKind::Drop);
    const auto result = Exchange(LinkTiming::TimeoutMs(20));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(mCard.Card().RequestCount(), 2);
}

TEST_F(UdpProcessorTest, LateReplyToTheFirstSendIsTakenAfterTheResend)
{
    mCard.Card().QueueFault(FaultKind::LateForPrevious);
    const auto result = Exchange(LinkTiming::TimeoutMs(20));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(mCard.Card().RequestCount(), 2);
}

TEST_F(UdpProcessorTest, SilentCardGetsThreeSendsThenTheExchangeFails)
{
    mCard.Card().SetSilent(true);
    // A Delay of 20 seconds: 200 ms here.
    const int timeoutMs = LinkTiming::TimeoutMs(20);
    QElapsedTimer clock;
    clock.start();
    const auto result = Exchange(timeoutMs);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    // Three sends and no fourth, each wait at least the whole delay.
    ASSERT_EQ(mCard.Card().RequestCount(), 3);
    EXPECT_GE(elapsed, 3 * timeoutMs) << "three full waits";
    const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
    for (int i = 1; i < requests.size(); ++i)
        simcard::ExpectResentAfterAWholeWait(requests[i - 1], requests[i], timeoutMs);
    for (const simcard::ReceivedRequest& request : requests)
        EXPECT_EQ(request.frame.raw, kScreenOn);
}

TEST_F(UdpProcessorTest, RepliesDelayedToAboutTheTimeOutAreNeverLost)
{
    // Every reply leaves about when the wait for it gives up, so it lands just before, during
    // or just after the resend. Whenever it lands it must end the exchange as a success.
    // Long enough that a busy machine's scheduling pauses stay well inside two waits.
    constexpr int kTimeoutMs = 50;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        mCard.Card().ClearRecords();
        for (int send = 0; send < 3; ++send) {
            Fault late;
            late.kind = FaultKind::Delay;
            late.delayMs = kTimeoutMs - 3 + round % 7;
            mCard.Card().QueueFault(late);
        }
        const auto result = Exchange(kTimeoutMs);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(result->ReplyCode(), 5050);
        // Faults left over belong to no request; the next round starts clean.
        mCard.Card().ClearFaults();
    }
}

TEST_F(UdpProcessorTest, ACardStatusOtherThanZeroArrivesAsItsReply)
{
    // The card is busy: it answers the screen-on with its status 9. The transport hands the
    // reply over as it is; what the number means is the protocol manager's business.
    mCard.Card().SetStatus(50, 9);
    const auto result = Exchange(LinkTiming::TimeoutMs(100));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyData(), "9");
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
}

TEST_F(UdpProcessorTest, CancelFromAnotherThreadEndsTheWait)
{
    mCard.Card().SetSilent(true);
    UdpProcessor processor(mLink.get(), 60000);
    ASSERT_TRUE(processor.Open());
    std::thread canceller([&] {
        ASSERT_TRUE(mCard.Card().WaitForRequests(1, kEventWaitMs));
        processor.Cancel();
    });
    const auto result = processor.ExecuteBytes(kScreenOn);
    canceller.join();
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    // The transport is closed when Execute returns, so nothing more can reach the card.
    EXPECT_EQ(mCard.Card().RequestCount(), 1);
}

const FaultKind kGarbles[] = {FaultKind::BadChecksum, FaultKind::WrongAddressPair,
                              FaultKind::InvalidCode, FaultKind::BadLengthDigits,
                              FaultKind::BadEndMarker};

// A wait far longer than any test may take: only an exchange that does not sit it out passes,
// and the watchdog ends one that would.
constexpr int kLongWaitMs = 60000;
constexpr int kWatchdogMs = 15000;

TEST_F(UdpProcessorTest, AGarbledReplyIsSentAgainAtOnce)
{
    for (FaultKind kind : kGarbles) {
        SCOPED_TRACE(int(kind));
        mCard.Card().ClearRecords();
        mCard.Card().QueueFault(kind); // the resend is answered properly
        UdpProcessor processor(mLink.get(), kLongWaitMs);
        ASSERT_TRUE(processor.Open());
        simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, kWatchdogMs);
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_FALSE(watchdog.Fired()) << "the exchange waited out its time";
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(result->ReplyCode(), 5050);
        const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[1].frame.raw, kScreenOn);
        simcard::ExpectResentWithoutWaiting(requests[0], requests[1], kLongWaitMs);
    }
}

TEST_F(UdpProcessorTest, ACardThatGarblesEveryReplyGetsThreeSendsWithoutTheWaits)
{
    mCard.Card().SetEveryReplyFault(FaultKind::BadChecksum);
    UdpProcessor processor(mLink.get(), kLongWaitMs);
    ASSERT_TRUE(processor.Open());
    simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, kWatchdogMs);
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_FALSE(watchdog.Fired()) << "the exchange waited out its time";
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_EQ(processor.SendGeneration(), 3);
    const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
    ASSERT_EQ(requests.size(), 3) << "no fourth send";
    for (int i = 1; i < requests.size(); ++i)
        simcard::ExpectResentWithoutWaiting(requests[i - 1], requests[i], kLongWaitMs);
}

TEST_F(UdpProcessorTest, BadDatagramThenGoodOneEndsAsASuccess)
{
    for (FaultKind kind : kGarbles) {
        SCOPED_TRACE(int(kind));
        mCard.Card().ClearRecords();
        Fault fault;
        fault.kind = kind;
        fault.thenGood = true;
        mCard.Card().QueueFault(fault);
        // The bad datagram ends the wait; the good one right behind it is taken before the
        // resend leaves, or else answers it.
        const auto result = Exchange(LinkTiming::TimeoutMs(100));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(result->ReplyCode(), 5050);
        EXPECT_GE(mCard.Card().RequestCount(), 1);
        EXPECT_LE(mCard.Card().RequestCount(), 2);
    }
}

TEST_F(UdpProcessorTest, ShapedRepliesAreAccepted)
{
    Fault split;
    split.kind = FaultKind::Split;
    split.parts = 4; // the first datagram is shorter than a frame's 24 bytes of overhead
    Fault stray;
    stray.kind = FaultKind::StrayBytes;
    Fault duplicate;
    duplicate.kind = FaultKind::Duplicate;
    for (const Fault& fault : {split, stray, duplicate}) {
        SCOPED_TRACE(int(fault.kind));
        mCard.Card().ClearRecords();
        mCard.Card().QueueFault(fault);
        const auto result = Exchange(LinkTiming::TimeoutMs(100));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(mCard.Card().RequestCount(), 1);
    }
}

TEST_F(UdpProcessorTest, ReplyFromAForeignSocketIsIgnored)
{
    for (FaultKind kind : {FaultKind::FromOtherAddress, FaultKind::FromOtherPort}) {
        SCOPED_TRACE(int(kind));
        mCard.Card().ClearRecords();
        // The forged reply comes first; the card's own answer only to the resend.
        mCard.Card().QueueFault(kind);
        const auto result = Exchange(LinkTiming::TimeoutMs(20));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(mCard.Card().RequestCount(), 2);
    }
    mCard.Card().ClearRecords();
    for (int i = 0; i < 3; ++i)
        mCard.Card().QueueFault(FaultKind::FromOtherPort);
    const auto result = Exchange(LinkTiming::TimeoutMs(6));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
}

TEST_F(UdpProcessorTest, DatagramBeforeTheFrameIsNoAnswer)
{
    // A stand-in card that never answers; the reply it "sent" early must not count.
    QUdpSocket card;
    ASSERT_TRUE(card.bind(QHostAddress(QHostAddress::LocalHost), 0));
    TNetWorkParameterInfo link(QStringLiteral("127.0.0.1"), card.localPort());
    UdpProcessor processor(&link, LinkTiming::TimeoutMs(6));
    ASSERT_TRUE(processor.Open());
    card.writeDatagram("QBB00000001505000010QBEE9", QHostAddress(QHostAddress::LocalHost),
                       processor.LocalPort());
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
}

// Within a run too, every frame listens on a socket of its own, and the one before is closed
// once its exchange has ended: a late copy of the first frame's reply finds no one listening.
TEST_F(UdpProcessorTest, EveryFrameOfARunHasASocketOfItsOwn)
{
    const LinkHold run;
    quint16 port = 0;
    {
        UdpProcessor processor(mLink.get(), LinkTiming::TimeoutMs(2));
        ASSERT_TRUE(processor.Open());
        port = processor.LocalPort();
        ASSERT_EQ(processor.ExecuteBytes(kScreenOn)->State(), ResultCodeType::Success);
    }
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), port,
                           QUdpSocket::DontShareAddress))
        << "the first frame's socket is still open";
    probe.close();
    UdpProcessor processor(mLink.get(), LinkTiming::TimeoutMs(2));
    ASSERT_TRUE(processor.Open());
    EXPECT_NE(processor.LocalPort(), port);
    EXPECT_EQ(processor.ExecuteBytes(kScreenOn)->State(), ResultCodeType::Success);
}

// The system hands out a random free port; a socket never takes one that the program's last
// exchanges listened on, where a late reply to one of them may still be on its way.
TEST(UdpSocketPortTest, ASocketNeverTakesAPortOfTheLastExchanges)
{
    constexpr int kSockets = 3000;
    QList<quint16> ports;
    for (int i = 0; i < kSockets; ++i) {
        TDealUdpDataThread socket([](const QByteArray&) { return 1; }, [](const QString&) {});
        QString error;
        ASSERT_TRUE(socket.StartAndBind(error)) << error.toStdString();
        ports << socket.LocalPort();
    }
    int reused = 0;
    for (int i = 0; i < kSockets; ++i)
        for (int k = qMax(0, i - 1024); k < i; ++k)
            if (ports[k] == ports[i])
                ++reused;
    EXPECT_EQ(reused, 0);
}

TEST_F(UdpProcessorTest, BroadcastReachesTheCardAndItsUnicastReplyIsTaken)
{
    UdpProcessor::SetBroadcastRoute(simcard::SimulatedUdpCard::BroadcastAddress(), mCard.Port());
    TNetWorkParameterInfo search;
    search.SetBroadcast();
    RegisterTransports();
    for (std::uint8_t type :
         {TCommunicationParameter::kNetWork, TCommunicationParameter::kDirectNetWork}) {
        SCOPED_TRACE(int(type));
        mCard.Card().ClearRecords();
        std::unique_ptr<ProcessorBase> processor = ProcessorRegistry::Instance().Create(
            ProcessorClassName(type), &search, LinkTiming::TimeoutMs(100));
        auto* udp = dynamic_cast<UdpProcessor*>(processor.get());
        ASSERT_NE(udp, nullptr);
        EXPECT_TRUE(udp->IsBroadcast());
        EXPECT_EQ(udp->BroadcastTarget(), QStringLiteral("255.255.255.255"));
        EXPECT_EQ(udp->BroadcastPort(), 8888);
        ASSERT_TRUE(processor->Open());
        const auto result = processor->ExecuteBytes(kScreenOn);
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(mCard.Card().RequestCount(), 1);
    }
    EXPECT_EQ(ProcessorClassName(TCommunicationParameter::kSerialPort),
              QStringLiteral("SerialPortProcessor"));
    EXPECT_EQ(ProcessorClassName(TCommunicationParameter::kGprs), QStringLiteral("GprsProcessor"));
    EXPECT_TRUE(ProcessorClassName(9).isEmpty());
}

TEST_F(UdpProcessorTest, TheDirectLinkTakesTheReplyFromTheCardsOwnAddress)
{
    // A card reached at 127.0.0.2 that answers from 127.0.0.3, as a card answers a broadcast
    // from its own address. The direct link takes that reply; the network link names its card
    // and keeps refusing replies from anywhere else.
    simcard::SimulatedUdpCard card;
    card.SetAddresses(QHostAddress(QStringLiteral("127.0.0.2")),
                      QHostAddress(QStringLiteral("127.0.0.3")));
    QString error;
    ASSERT_TRUE(card.Start(false, &error)) << error.toStdString();
    card.Card().SetEveryReplyFault(FaultKind::FromOtherAddress);
    UdpProcessor::SetBroadcastRoute(card.Address(), card.Port());
    TNetWorkParameterInfo broadcast;
    broadcast.SetBroadcast();
    TNetWorkParameterInfo directed(QStringLiteral("127.0.0.2"), card.Port());
    RegisterTransports();
    struct Case
    {
        const char* name;
        const char* className;
        TNetWorkParameterInfo* link;
        ResultCodeType state;
        int requests;
    };
    const Case cases[] = {
        {"direct link, broadcast", "DirectUdpProcessor", &broadcast, ResultCodeType::Success, 1},
        {"direct link, card address", "DirectUdpProcessor", &directed, ResultCodeType::Success, 1},
        {"network link, card address", "UdpProcessor", &directed,
         ResultCodeType::UnauthorizedAccessReplyPacket, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.Card().ClearRecords();
        std::unique_ptr<ProcessorBase> processor = ProcessorRegistry::Instance().Create(
            QString::fromLatin1(c.className), c.link, LinkTiming::TimeoutMs(20));
        ASSERT_TRUE(processor->Open());
        const auto result = processor->ExecuteBytes(kScreenOn);
        EXPECT_EQ(result->State(), c.state);
        if (c.state == ResultCodeType::Success) {
            EXPECT_EQ(result->ReplyCode(), 5050);
        }
        EXPECT_EQ(card.Card().RequestCount(), c.requests);
    }
    // Still matched by frame: a foreign datagram that is no reply ends nothing as a success.
    card.Card().SetEveryReplyFault(FaultKind::None);
    card.Card().ClearRecords();
    Fault forged;
    forged.kind = FaultKind::BadChecksum;
    for (int i = 0; i < 3; ++i)
        card.Card().QueueFault(forged);
    DirectUdpProcessor direct(&broadcast, LinkTiming::TimeoutMs(20));
    ASSERT_TRUE(direct.Open());
    EXPECT_EQ(direct.ExecuteBytes(kScreenOn)->State(),
              ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_TRUE(card.Card().Problems().isEmpty());
}

// A datagram from another device of the segment (a loopback address of its own), sent with a
// plain socket so any thread may send it.
void SendFromNeighbour(quint16 toPort, const QByteArray& bytes)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(0x7F000003); // 127.0.0.3
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(toPort);
    EXPECT_EQ(::sendto(socket, bytes.constData(), size_t(bytes.size()), 0,
                       reinterpret_cast<const sockaddr*>(&target), sizeof target),
              bytes.size());
    ::close(socket);
}

QByteArray WithBadChecksum(QByteArray frame)
{
    frame[frame.size() - 1] = frame.endsWith('0') ? '1' : '0';
    return frame;
}

// Over a broadcast (the direct link, or the network link given the broadcast address) anyone
// on the segment may send to the transport's port. A neighbour's frame that fails its check and
// is no reply to this request, coming before the card's own answer, neither ends the wait (the
// request goes out once) nor shuts the card's reply out.
TEST_F(UdpProcessorTest, ANeighboursBadFrameOverABroadcastLeavesTheWaitRunning)
{
    UdpProcessor::SetBroadcastRoute(simcard::SimulatedUdpCard::BroadcastAddress(), mCard.Port());
    TNetWorkParameterInfo broadcast;
    broadcast.SetBroadcast();
    RegisterTransports();
    struct Neighbour
    {
        const char* what;
        QByteArray frame;
    };
    const Neighbour neighbours[] = {
        {"another request's garbled reply",
         WithBadChecksum(simcard::WriteFrame("0000", "0001", 5054, "PMA2,"))},
        {"a program's own request", simcard::WriteFrame("0001", "0000", 50, "S1")},
        {"a code no card uses", simcard::WriteFrame("0000", "0001", 6, "0")},
        {"noise with a start marker", QByteArray("QBB00000001zz##garbage-of-24+bytes")},
    };
    for (const char* className : {"DirectUdpProcessor", "UdpProcessor"}) {
        for (const Neighbour& n : neighbours) {
            SCOPED_TRACE(std::string(className) + ", " + n.what);
            mCard.Card().ClearRecords();
            std::unique_ptr<ProcessorBase> processor = ProcessorRegistry::Instance().Create(
                QString::fromLatin1(className), &broadcast, kLongWaitMs);
            auto* udp = dynamic_cast<UdpProcessor*>(processor.get());
            ASSERT_NE(udp, nullptr);
            ASSERT_TRUE(processor->Open());
            // The card's answer leaves a while after the neighbour's frame.
            Fault late;
            late.kind = FaultKind::Delay;
            late.delayMs = 200;
            mCard.Card().QueueFault(late);
            const quint16 port = udp->LocalPort();
            mCard.Card().SetOnAnswered(
                [&](const simcard::CardFrame&) { SendFromNeighbour(port, n.frame); });
            simcard::ExchangeWatchdog watchdog([&] { processor->Cancel(); }, kWatchdogMs);
            const auto result = processor->ExecuteBytes(kScreenOn);
            mCard.Card().SetOnAnswered({});
            EXPECT_FALSE(watchdog.Fired());
            EXPECT_EQ(result->State(), ResultCodeType::Success);
            EXPECT_EQ(result->ReplyCode(), 5050);
            EXPECT_EQ(mCard.Card().RequestCount(), 1) << "the neighbour's frame made a resend";
        }
    }
}

// A card that garbles its reply to every send is told apart from a silent one: the result says
// its reply was garbled, over a link to the card's address and over the direct link alike (there
// the reply carries the request's code), and each garbled reply makes the resend at once.
TEST_F(UdpProcessorTest, AGarbledReplyToEverySendIsReportedAsGarbled)
{
    UdpProcessor::SetBroadcastRoute(simcard::SimulatedUdpCard::BroadcastAddress(), mCard.Port());
    TNetWorkParameterInfo broadcast;
    broadcast.SetBroadcast();
    RegisterTransports();
    struct Case
    {
        const char* what;
        const char* className;
        TNetWorkParameterInfo* link;
        FaultKind fault; // of every reply
        bool silent;
    };
    const Case cases[] = {
        {"network link, bad checksums", "UdpProcessor", mLink.get(), FaultKind::BadChecksum, false},
        {"direct link, bad checksums", "DirectUdpProcessor", &broadcast, FaultKind::BadChecksum,
         false},
        {"direct link, bad end markers", "DirectUdpProcessor", &broadcast, FaultKind::BadEndMarker,
         false},
        {"network link, silent card", "UdpProcessor", mLink.get(), FaultKind::None, true},
        {"direct link, silent card", "DirectUdpProcessor", &broadcast, FaultKind::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCard.Card().ClearRecords();
        mCard.Card().SetEveryReplyFault(c.fault);
        mCard.Card().SetSilent(c.silent);
        // A silent card costs its three waits; a garbled reply must not wait at all.
        const int waitMs = c.silent ? LinkTiming::TimeoutMs(5) : kLongWaitMs;
        std::unique_ptr<ProcessorBase> processor =
            ProcessorRegistry::Instance().Create(QString::fromLatin1(c.className), c.link, waitMs);
        ASSERT_TRUE(processor->Open());
        simcard::ExchangeWatchdog watchdog([&] { processor->Cancel(); }, kWatchdogMs);
        const auto result = processor->ExecuteBytes(kScreenOn);
        EXPECT_FALSE(watchdog.Fired()) << "the exchange waited out its time";
        EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
        EXPECT_EQ(result->ReplyGarbled(), !c.silent);
        const TProtocolResult silence(ResultCodeType::UnauthorizedAccessReplyPacket);
        EXPECT_EQ(result->StateText() == silence.StateText(), c.silent)
            << result->StateText().toStdString();
        const QList<simcard::ReceivedRequest> requests = mCard.Card().Requests();
        ASSERT_EQ(requests.size(), 3);
        if (!c.silent) {
            for (int i = 1; i < requests.size(); ++i)
                simcard::ExpectResentWithoutWaiting(requests[i - 1], requests[i], waitMs);
        }
    }
    mCard.Card().SetEveryReplyFault(FaultKind::None);
    mCard.Card().SetSilent(false);
}

// Stands in for the system's resolver: counts the names asked for, answers through the system's
// resolver, or holds each lookup until released (a name server that does not answer).
class TestResolver
{
public:
    explicit TestResolver(bool hold)
    {
        auto state = mState;
        HostLookup::SetResolver(
            [state, hold](const QString& name, QHostAddress& address, QString& error) {
                std::unique_lock lock(state->lock);
                state->names << name;
                state->changed.notify_all();
                if (hold) {
                    state->changed.wait(lock, [&] { return state->released; });
                    ++state->returned;
                    state->changed.notify_all();
                    error = QStringLiteral("held");
                    return false;
                }
                lock.unlock();
                const bool found = HostLookup::SystemResolve(name, address, error);
                lock.lock();
                ++state->returned;
                state->changed.notify_all();
                return found;
            });
    }

    // Lets held lookups go and waits until each has returned, so none outlives the test.
    ~TestResolver()
    {
        HostLookup::SetResolver(nullptr);
        std::unique_lock lock(mState->lock);
        mState->released = true;
        mState->changed.notify_all();
        mState->changed.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return mState->returned == mState->names.size(); });
    }

    QStringList Names() const
    {
        std::lock_guard lock(mState->lock);
        return mState->names;
    }

    // Waits until `count` lookups have begun in all.
    bool WaitForLookups(qsizetype count, int timeoutMs) const
    {
        std::unique_lock lock(mState->lock);
        return mState->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [&] { return mState->names.size() >= count; });
    }

private:
    struct State
    {
        std::mutex lock;
        std::condition_variable changed;
        QStringList names;
        bool released = false;
        qsizetype returned = 0;
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
};

TEST_F(UdpProcessorTest, AHostNameIsLookedUpOnceWhenTheLinkOpens)
{
    TestResolver resolver(false);
    TNetWorkParameterInfo byName(QStringLiteral("localhost"), mCard.Port());
    // Two replies dropped: three sends over the one looked-up address.
    mCard.Card().QueueFault(FaultKind::Drop);
    mCard.Card().QueueFault(FaultKind::Drop);
    UdpProcessor processor(&byName, LinkTiming::TimeoutMs(20));
    ASSERT_TRUE(processor.Open());
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(mCard.Card().RequestCount(), 3);
    EXPECT_EQ(resolver.Names(), QStringList{QStringLiteral("localhost")});
}

TEST_F(UdpProcessorTest, AHostNameThatDoesNotResolveIsAClearErrorAtOnce)
{
    // The system's resolver: a name of the reserved domain never reaches a name server.
    for (const char* name : {"card.invalid", "Screen-7.INVALID."}) {
        SCOPED_TRACE(name);
        TNetWorkParameterInfo byName(QString::fromLatin1(name), mCard.Port());
        UdpProcessor processor(&byName, kLongWaitMs);
        ASSERT_TRUE(processor.Open());
        simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, kWatchdogMs);
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(result->State(), ResultCodeType::SocketError);
        EXPECT_TRUE(result->ErrorText().contains(QString::fromLatin1(name)))
            << result->ErrorText().toStdString();
    }
    EXPECT_EQ(mCard.Card().RequestCount(), 0);
}

TEST_F(UdpProcessorTest, ALookupThatNeverAnswersEndsWithTheTimeOutOrACancel)
{
    TestResolver resolver(true);
    TNetWorkParameterInfo byName(QStringLiteral("card.example"), mCard.Port());

    // No answer within the wait for one reply (200 ms here): a socket error naming the host.
    {
        constexpr int kTimeoutMs = 200;
        QElapsedTimer clock;
        clock.start();
        UdpProcessor processor(&byName, kTimeoutMs);
        ASSERT_TRUE(processor.Open());
        simcard::ExchangeWatchdog watchdog([&] { processor.Cancel(); }, kWatchdogMs);
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_GE(clock.elapsed(), kTimeoutMs);
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(result->State(), ResultCodeType::SocketError);
        EXPECT_TRUE(result->ErrorText().contains(QStringLiteral("card.example")))
            << result->ErrorText().toStdString();
    }

    // A long wait, cancelled through the command's token while the lookup hangs.
    ProtocolManager manager;
    RegisterTransports();
    const auto token = TCancelTokenPtr::create();
    token->Attach(&manager);
    std::thread canceller([&] {
        if (resolver.WaitForLookups(2, 10000))
            token->Cancel();
    });
    ControlCardProtocol query(54);
    query.MakeQueryBody();
    const std::unique_ptr<IBuffer> frame = query.Build();
    QElapsedTimer clock;
    clock.start();
    // A Delay of 6000 seconds is a minute here.
    const auto result =
        manager.SendBuffer(TCommunicationParameter::kNetWork, &byName, *frame, 6000);
    canceller.join();
    token->Detach();
    EXPECT_LT(clock.elapsed(), kWatchdogMs);
    EXPECT_EQ(result->State(), ResultCodeType::CancelSending);
    EXPECT_EQ(resolver.Names().size(), 2);
    EXPECT_EQ(mCard.Card().RequestCount(), 0);
}

TEST_F(UdpProcessorTest, DatagramThatCannotLeaveIsASocketErrorWithItsReason)
{
    struct Case
    {
        const char* ip;
        int port;
    };
    const Case cases[] = {{"", 5050}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip);
        TNetWorkParameterInfo link(QString::fromLatin1(c.ip), c.port);
        UdpProcessor processor(&link, 60000);
        ASSERT_TRUE(processor.Open());
        const auto result = processor.ExecuteBytes(kScreenOn);
        EXPECT_EQ(result->State(), ResultCodeType::SocketError);
        EXPECT_FALSE(result->ErrorText().isEmpty());
    }
}

TEST_F(UdpProcessorTest, TheWaitKeepsTheExchangeThreadsEventsFlowing)
{
    // The reply wait sleeps on the socket in slices; a timer of the exchange's own thread still
    // fires during it, and the cancel it makes ends the wait long before the time-out.
    mCard.Card().SetSilent(true);
    UdpProcessor processor(mLink.get(), 60000);
    ASSERT_TRUE(processor.Open());
    bool fired = false;
    QTimer::singleShot(5, [&] {
        fired = true;
        processor.Cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const auto result = processor.ExecuteBytes(kScreenOn);
    EXPECT_TRUE(fired);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(result->State(), ResultCodeType::UnauthorizedAccessReplyPacket);
    EXPECT_EQ(processor.SendGeneration(), 1);
}

TEST_F(UdpProcessorTest, LinkWithoutNetworkSettingsCannotBeCreated)
{
    TSerialPortParameterInfo serial;
    try {
        UdpProcessor processor(&serial, 1000);
        FAIL() << "created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Create UdpSocket fail"));
    }
    EXPECT_THROW(UdpProcessor(nullptr, 1000), Exception);
}

} // namespace
