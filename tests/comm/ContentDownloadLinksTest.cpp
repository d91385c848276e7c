// The content download against the simulated card over each kind of link: UDP on loopback, a
// serial line (a pseudo-terminal pair) and the GPRS relay. The card records the sequence and
// reassembles the files; faults show where a run stops and that the screen stays off.
#include "comm/protocol/ProtocolManager.h"

#include "comm/serial/TComm.h"
#include "comm/transports/GprsHelper2.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"

#include <QSet>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

using simcard::Fault;
using simcard::FaultKind;

enum class Link
{
    Udp,
    Serial,
    Gprs
};

const char* LinkName(Link link)
{
    switch (link) {
    case Link::Udp:
        return "udp";
    case Link::Serial:
        return "serial";
    default:
        return "gprs";
    }
}

// The serial line's rate, at which the serial card is paced: a card cannot answer a frame
// before the frame has reached it.
constexpr int kBaudRate = 115200;

// One simulated card reachable over the link, and a screen set up to reach it.
class CardOnLink
{
public:
    // `baudRate` paces a serial card's line (0: as fast as the device moves bytes).
    CardOnLink(Link link, TMonitorInfo& screen, int baudRate = kBaudRate) : mLink(link)
    {
        TCommunicationParameter& params = screen.CommunicationParameter();
        switch (link) {
        case Link::Udp:
            mUdp = std::make_unique<simcard::SimulatedUdpCard>();
            mReady = mUdp->Start();
            params.SetProtocolType(TCommunicationParameter::kNetWork);
            params.NetWork().SetIp(QStringLiteral("127.0.0.1"));
            params.NetWork().SetPort(mUdp->Port());
            break;
        case Link::Serial:
            mPair = std::make_unique<PtyPair>();
            mSerial = std::make_unique<simcard::SimulatedSerialCard>();
            mSerial->SetLineRate(baudRate);
            mReady = mPair->IsValid() && mSerial->Start(mPair->PortB());
            params.SetProtocolType(TCommunicationParameter::kSerialPort);
            params.SerialPort().SetPortName(mPair->PortA());
            params.SerialPort().SetBaudRate(baudRate > 0 ? baudRate : kBaudRate);
            break;
        case Link::Gprs:
            mRelay = std::make_unique<FakeGprsRelay>();
            mRelayCard = std::make_unique<simcard::SimulatedCard>();
            mRelay->AttachCard(QStringLiteral("13900001111"), *mRelayCard);
            mReady = mRelay->Port() != 0;
            params.SetProtocolType(TCommunicationParameter::kGprs);
            params.Gprs().SetModemId(QStringLiteral("13900001111"));
            params.Gprs().SetIp(QStringLiteral("127.0.0.1"));
            params.Gprs().SetPort(mRelay->Port());
            params.Gprs().SetEnableAuth(false);
            break;
        }
        EndWaitsOnSilence();
    }

    // A request the card leaves unanswered ends the transport's wait at once: the link clock
    // jumps past any wait. Replies the card does give are waited for in real time, with a
    // wait long enough that a busy machine never makes the transport send again.
    void EndWaitsOnSilence()
    {
        Card().SetOnUnanswered([] { LinkTiming::AdvanceClockMs(kClockJumpMs); });
    }

    static constexpr qint64 kClockJumpMs = 3600 * 1000;

    bool Ready() const { return mReady; }
    simcard::SimulatedCard& Card()
    {
        if (mUdp)
            return mUdp->Card();
        if (mSerial)
            return mSerial->Card();
        return *mRelayCard;
    }
    FakeGprsRelay* Relay() { return mRelay.get(); }
    simcard::SimulatedUdpCard* Udp() { return mUdp.get(); }

private:
    Link mLink;
    bool mReady = false;
    std::unique_ptr<simcard::SimulatedUdpCard> mUdp;
    std::unique_ptr<PtyPair> mPair;
    std::unique_ptr<simcard::SimulatedSerialCard> mSerial;
    std::unique_ptr<FakeGprsRelay> mRelay;
    std::unique_ptr<simcard::SimulatedCard> mRelayCard;
};

QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + seed * 13 + (i >> 8));
    return bytes;
}

struct Files
{
    QStringList names{QStringLiteral("ALL.ccf"), QStringLiteral("P0.ACF"),
                      QStringLiteral("R0.ACF")};
    QList<QByteArray> bytes{Pattern(700, 1), Pattern(936, 2), Pattern(0, 3)};
    QList<int> sizes{700, 936, 0};

    QStringList Expected() const
    {
        QStringList expected{QStringLiteral("50 S0"), QStringLiteral("20 CLEAR_CONTENT")};
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (int offset = 0; offset < sizes[i]; offset += 468)
                expected << QStringLiteral("4:%1@%2").arg(names[i]).arg(offset);
            if (sizes[i] % 468 == 0)
                expected << QStringLiteral("4:%1@%2").arg(names[i]).arg(sizes[i]);
        }
        return expected << QStringLiteral("21 SAVE_CONTENT") << QStringLiteral("50 S1");
    }
};

class ContentDownloadLinksTest : public ::testing::TestWithParam<Link>
{
protected:
    void SetUp() override
    {
        RegisterTransports();
        // A wait of Delay 3 lasts 3 s of the link clock, which the card moves on whenever it
        // leaves a request unanswered: a silence costs nothing, and a reply slowed down by a
        // busy machine is still the answer to its own frame rather than a resend's.
        LinkTiming::SetDelayUnitMs(LinkTiming::kSecondMs);
        mScreen.CommunicationParameter().SetDelay(3);
        mScreen.CommunicationParameter().SetFrameLength(512);
        mScreen.DisplayInfo().SetOpenScreen(true);
    }
    void TearDown() override
    {
        LinkTiming::SetDelayUnitMs(0);
        LinkTiming::ResetClock();
    }

    TMonitorInfo mScreen;
};

TEST_P(ContentDownloadLinksTest, TheCardSeesTheWholeSequenceAndEveryFileByteForByte)
{
    CardOnLink card(GetParam(), mScreen);
    ASSERT_TRUE(card.Ready());
    Files files;
    ProtocolManager manager;
    int reports = 0;
    manager.OnProgress = [&](int, int, int) { ++reports; };
    const auto result = manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
    ASSERT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(card.Card().RequestSequence(), files.Expected());
    for (qsizetype i = 0; i < files.names.size(); ++i)
        EXPECT_EQ(card.Card().ReceivedFile(files.names[i]), files.bytes[i]);
    EXPECT_TRUE(card.Card().FileComplete(QStringLiteral("P0.ACF")));
    EXPECT_TRUE(card.Card().FileComplete(QStringLiteral("R0.ACF")));
    EXPECT_EQ(reports, 2 + 3 + 1);
    EXPECT_TRUE(mScreen.DisplayInfo().OpenScreen());
    EXPECT_TRUE(card.Card().Problems().isEmpty())
        << card.Card().Problems().join(u'\n').toStdString();
}

TEST_P(ContentDownloadLinksTest, FaultsStopTheRunWhereTheyHappenAndTheScreenStaysOff)
{
    Files files;
    const QStringList whole = files.Expected();
    const int packets = int(whole.size()) - 4;
    const bool serial = GetParam() == Link::Serial;
    Fault drop;
    drop.kind = FaultKind::Drop;
    Fault duplicate;
    duplicate.kind = FaultKind::Duplicate;
    Fault late;
    late.kind = FaultKind::LateForPrevious;
    // A copy of SAVE_CONTENT's reply that comes 30 ms after it, and the card's own answer to
    // the screen-on (a refusal) later still: the copy is no answer to the screen-on. Over UDP
    // and GPRS it reaches a socket or relay connection that is closed; on a serial line it is
    // one reply more than the frames sent, and the run fails saying so.
    Fault lateCopy;
    lateCopy.kind = FaultKind::Duplicate;
    lateCopy.delayMs = 30;
    Fault slow;
    slow.kind = FaultKind::Delay;
    slow.delayMs = 400;
    struct Case
    {
        const char* what;
        std::function<void(simcard::SimulatedCard&)> arrange;
        ResultCodeType state;
        bool raises;
        int seen; // the first requests of the whole sequence that the card saw
        // On a serial line the card answered more often than it was asked: the run fails so,
        // wherever the extra answer showed, and the card saw at least `seen` requests.
        bool serialUnmatched;
    };
    const Case cases[] = {
        {"1 to CLEAR_CONTENT", [](simcard::SimulatedCard& c) { c.SetStatus(20, 1); },
         ResultCodeType::Fail, false, 2, false},
        {"X to the third packet", [](simcard::SimulatedCard& c) { c.SetReplyBodyAt(4, 3, "X"); },
         ResultCodeType::Fail, true, 2 + 3, false},
        {"silence at SAVE_CONTENT",
         [&](simcard::SimulatedCard& c) {
             for (int i = 0; i < 3; ++i)
                 c.QueueFaultFor(21, drop);
         },
         ResultCodeType::UnauthorizedAccessReplyPacket, false, 2 + packets + 1, false},
        {"a duplicate and a late reply",
         [&](simcard::SimulatedCard& c) {
             c.QueueFaultFor(4, duplicate);
             c.QueueFaultFor(4, late);
         },
         ResultCodeType::Success, false, int(whole.size()), true},
        {"a late copy of SAVE_CONTENT's reply, then the screen-on refused",
         [&](simcard::SimulatedCard& c) {
             c.QueueFaultFor(21, lateCopy);
             c.QueueFaultFor(50, Fault{});
             c.QueueFaultFor(50, slow);
             c.SetReplyBodyAt(50, 2, "1");
         },
         ResultCodeType::Fail, false, int(whole.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardOnLink card(GetParam(), mScreen);
        ASSERT_TRUE(card.Ready());
        mScreen.DisplayInfo().SetOpenScreen(true);
        c.arrange(card.Card());
        ProtocolManager manager;
        const bool unmatched = serial && c.serialUnmatched;
        if (c.raises) {
            try {
                manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Error Message"));
            }
        } else {
            const auto result =
                manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
            EXPECT_EQ(result->State(), unmatched ? ResultCodeType::Fail : c.state);
            EXPECT_EQ(result->RepliesUnmatched(), unmatched);
        }
        const QStringList seen = card.Card().RequestSequence();
        if (unmatched) {
            EXPECT_GE(seen.size(), 3);
            EXPECT_EQ(seen, whole.mid(0, seen.size()));
        } else {
            EXPECT_EQ(seen, whole.mid(0, c.seen));
        }
        const bool finished = c.state == ResultCodeType::Success && !unmatched;
        EXPECT_EQ(mScreen.DisplayInfo().OpenScreen(), finished);
        if (c.seen == 2 + packets + 1) {
            EXPECT_EQ(card.Card().RequestCount(21), 3); // three waits, then the run ends
        }
        if (finished) {
            for (qsizetype i = 0; i < files.names.size(); ++i)
                EXPECT_EQ(card.Card().ReceivedFile(files.names[i]), files.bytes[i]);
        }
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
}

// A card slower than the reply wait: it answers every frame some time after the wait ran out,
// so every frame goes again and both sends are answered. Whichever step of a two-file download
// it refuses, the run fails at that step with the card's status: the late answer to a step's
// first send answers that step, and the answer to its resend answers nothing later.
TEST_P(ContentDownloadLinksTest, ACardSlowerThanTheWaitFailsAtTheStepItRefused)
{
    // A wait of 3 x 120 ms; the card answers 540 ms after a frame reached it, half a wait
    // after the wait ran out (the save's wait, with its extra seconds, is longer still).
    LinkTiming::SetDelayUnitMs(120);
    constexpr int kAnswerMs = 540;
    Files files;
    files.names = QStringList{QStringLiteral("ALL.ccf"), QStringLiteral("P0.ACF")};
    files.bytes = QList<QByteArray>{Pattern(300, 1), Pattern(200, 2)};
    files.sizes = QList<int>{300, 200};
    const QStringList whole = files.Expected();
    ASSERT_EQ(whole.size(), 6);
    struct Case
    {
        const char* what;
        std::function<void(simcard::SimulatedCard&)> refuse;
        TransferStep step;
        const char* file;
    };
    // Each send of a step is answered, so a step's requests are counted twice by the card
    // (save's once: its wait is longer than the card's answer).
    const auto refuseBoth = [](int code, int first) {
        return [code, first](simcard::SimulatedCard& c) {
            c.SetReplyBodyAt(code, first, "1");
            c.SetReplyBodyAt(code, first + 1, "1");
        };
    };
    const Case cases[] = {
        {"the screen-off", refuseBoth(50, 1), TransferStep::ScreenOff, ""},
        {"CLEAR_CONTENT", [](simcard::SimulatedCard& c) { c.SetStatus(20, 1); },
         TransferStep::ClearContent, ""},
        {"the first file's packet", refuseBoth(4, 1), TransferStep::FilePacket, "ALL.ccf"},
        {"the second file's packet", refuseBoth(4, 3), TransferStep::FilePacket, "P0.ACF"},
        {"SAVE_CONTENT", [](simcard::SimulatedCard& c) { c.SetStatus(21, 1); },
         TransferStep::SaveContent, ""},
        {"the screen-on", refuseBoth(50, 3), TransferStep::ScreenOn, ""},
    };
    int seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++seen;
        CardOnLink card(GetParam(), mScreen);
        ASSERT_TRUE(card.Ready());
        card.Card().SetOnUnanswered({}); // every request is answered, late
        Fault slow;
        slow.kind = FaultKind::Delay;
        slow.delayMs = kAnswerMs;
        card.Card().SetEveryReplyFault(slow);
        c.refuse(card.Card());
        mScreen.DisplayInfo().SetOpenScreen(true);
        ProtocolManager manager;
        const auto result =
            manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
        EXPECT_EQ(result->State(), ResultCodeType::Fail)
            << ResultCodeTypeName(result->State()).toStdString();
        EXPECT_EQ(result->CardStatus(), 1);
        EXPECT_FALSE(result->RepliesUnmatched());
        EXPECT_EQ(result->Step(), c.step);
        EXPECT_EQ(result->StepFile(), QString::fromLatin1(c.file));
        EXPECT_EQ(card.Card().RequestSequence(), whole.mid(0, seen));
        // A refused screen-off left the screen as it was.
        EXPECT_EQ(mScreen.DisplayInfo().OpenScreen(), c.step == TransferStep::ScreenOff);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
}

// A card (or a network) that sends every reply twice, the copy some milliseconds after the
// reply, and that refuses one packet more slowly than that: the copy of the packet before is no
// answer to it, so the download ends at the refused packet, every time: each frame has a socket
// or relay connection of its own, which a copy for an earlier frame never reaches.
class ContentDownloadNetworkLinksTest : public ContentDownloadLinksTest
{};

TEST_P(ContentDownloadNetworkLinksTest, ARepeatedReplyNeverAnswersALaterFrame)
{
    Files files;
    const QStringList whole = files.Expected();
    for (const int delayMs : {5, 20, 40, 60, 150, 500}) {
        SCOPED_TRACE(QStringLiteral("copy after %1 ms").arg(delayMs).toStdString());
        CardOnLink card(GetParam(), mScreen);
        ASSERT_TRUE(card.Ready());
        mScreen.DisplayInfo().SetOpenScreen(true);
        Fault twice;
        twice.kind = FaultKind::Duplicate;
        twice.delayMs = delayMs;
        card.Card().SetEveryReplyFault(twice);
        // The fourth packet of the run, the second of P0.ACF, is refused after its
        // predecessor's copy has come.
        Fault slowRefusal;
        slowRefusal.kind = FaultKind::Delay;
        slowRefusal.delayMs = delayMs + 100;
        for (int packet = 1; packet <= 3; ++packet)
            card.Card().QueueFaultFor(4, twice);
        card.Card().QueueFaultFor(4, slowRefusal);
        card.Card().SetReplyBodyAt(4, 4, "1");
        ProtocolManager manager;
        const auto result =
            manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
        EXPECT_EQ(result->State(), ResultCodeType::Fail);
        EXPECT_EQ(result->Step(), TransferStep::FilePacket);
        EXPECT_EQ(result->StepFile(), QStringLiteral("P0.ACF"));
        EXPECT_EQ(result->StepPacket(), 2);
        EXPECT_EQ(result->StepPacketCount(), 3);
        EXPECT_EQ(card.Card().RequestSequence(), whole.mid(0, 2 + 4));
        EXPECT_EQ(card.Card().RequestCount(4), 4) << "a packet was sent again";
        EXPECT_FALSE(mScreen.DisplayInfo().OpenScreen());
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
}

// The code of a reply is not compared with the request's: a card that answers a step of the
// download with 5020 has answered it, on every link and from the second frame of a run on.
TEST_P(ContentDownloadLinksTest, AReplyWithAnotherCodeAnswersTheStep)
{
    Files files;
    struct Case
    {
        const char* what;
        int requestCode;
        int requests; // of that code in the download
    };
    const Case cases[] = {
        {"every file packet answered with 5020", 4, 6},
        {"SAVE_CONTENT answered with 5020", 21, 1},
        {"the screen switched with 5020", 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardOnLink card(GetParam(), mScreen);
        ASSERT_TRUE(card.Ready());
        mScreen.DisplayInfo().SetOpenScreen(true);
        card.Card().SetReplyCode(c.requestCode, 5020);
        ProtocolManager manager;
        const auto result =
            manager.SendContentFiles(mScreen, 4, files.sizes, files.bytes, files.names);
        EXPECT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
        EXPECT_EQ(card.Card().RequestSequence(), files.Expected());
        EXPECT_EQ(card.Card().RequestCount(c.requestCode), c.requests) << "a frame was sent again";
        EXPECT_TRUE(mScreen.DisplayInfo().OpenScreen());
    }
}

std::string LinkParamName(const ::testing::TestParamInfo<Link>& info)
{
    return LinkName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Links, ContentDownloadLinksTest,
                         ::testing::Values(Link::Udp, Link::Serial, Link::Gprs), LinkParamName);
INSTANTIATE_TEST_SUITE_P(Links, ContentDownloadNetworkLinksTest,
                         ::testing::Values(Link::Udp, Link::Gprs), LinkParamName);

TEST(ContentDownloadSerialLineTest, TheLineStaysOpenFromTheFirstFrameToTheLastAndIsFreeAfter)
{
    // The device is opened once for the whole download rather than once a frame: between two
    // packets another component cannot open it, and once the download has ended it can.
    RegisterTransports();
    LinkTiming::SetDelayUnitMs(LinkTiming::kSecondMs);
    TMonitorInfo screen;
    screen.CommunicationParameter().SetDelay(3);
    screen.CommunicationParameter().SetFrameLength(512);
    // A paced line, so every reply takes the line time of a frame to come.
    CardOnLink card(Link::Serial, screen, 115200);
    ASSERT_TRUE(card.Ready());
    const QString device = screen.CommunicationParameter().SerialPort().PortName();
    const auto opens = [&] {
        TComm probe;
        probe.SetCommName(device);
        const bool opened = probe.SetPortOpen(true);
        probe.SetPortOpen(false);
        return opened;
    };
    Files files;
    ProtocolManager manager;
    QList<bool> openedBetweenPackets;
    manager.OnProgress = [&](int, int, int) { openedBetweenPackets << opens(); };
    const auto result = manager.SendContentFiles(screen, 4, files.sizes, files.bytes, files.names);
    LinkTiming::SetDelayUnitMs(0);
    ASSERT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(card.Card().RequestSequence(), files.Expected());
    EXPECT_EQ(card.Card().RequestCount(), files.Expected().size()) << "a frame was sent again";
    for (qsizetype i = 0; i < files.names.size(); ++i)
        EXPECT_EQ(card.Card().ReceivedFile(files.names[i]), files.bytes[i]);
    EXPECT_EQ(openedBetweenPackets, QList<bool>(2 + 3 + 1, false));
    // The success was told only after one reply wait of listening for an answer nobody
    // asked for.
    EXPECT_GE(manager.ClosingListenMs(), LinkTiming::TimeoutMs(3));
    EXPECT_TRUE(opens());
}

// A card that sends every reply twice over the serial line, the copy some milliseconds after
// the reply, and that refuses one packet. Nothing on the line tells a copy from an answer, but
// the card has answered more often than it was asked, and that shows before the run reports:
// it never ends in success. Where no copy can have reached the line before the refusal, the
// failure is placed at the refused packet.
TEST(ContentDownloadSerialLineTest, ACardThatAnswersTwiceNeverEndsInSuccess)
{
    RegisterTransports();
    LinkTiming::SetDelayUnitMs(LinkTiming::kSecondMs);
    Files files;
    const QStringList whole = files.Expected();
    for (const int delayMs : {5, 20, 40, 60, 150, 500}) {
        SCOPED_TRACE(QStringLiteral("copy after %1 ms").arg(delayMs).toStdString());
        TMonitorInfo screen;
        screen.CommunicationParameter().SetDelay(3); // a wait many times the copy's delay
        screen.CommunicationParameter().SetFrameLength(512);
        screen.DisplayInfo().SetOpenScreen(true);
        CardOnLink card(Link::Serial, screen);
        ASSERT_TRUE(card.Ready());
        Fault twice;
        twice.kind = FaultKind::Duplicate;
        twice.delayMs = delayMs;
        card.Card().SetEveryReplyFault(twice);
        card.Card().SetReplyBodyAt(4, 4, "1"); // the second packet of P0.ACF
        ProtocolManager manager;
        const auto result =
            manager.SendContentFiles(screen, 4, files.sizes, files.bytes, files.names);
        EXPECT_EQ(result->State(), ResultCodeType::Fail);
        EXPECT_TRUE(result->RepliesUnmatched());
        EXPECT_EQ(result->CardStatus(), 0);
        EXPECT_FALSE(screen.DisplayInfo().OpenScreen());
        const QStringList seen = card.Card().RequestSequence();
        EXPECT_EQ(seen, whole.mid(0, seen.size()));

        // The first copy leaves the card no sooner than `delayMs` after it received the
        // screen-off; the refusal leaves as it receives the packet. A tenth of a second
        // between the two, far more than the card takes to answer, places the failure.
        const QList<simcard::ReceivedRequest> requests = card.Card().Requests();
        ASSERT_GE(requests.size(), 1);
        qint64 refusedAtNs = -1;
        int packets = 0;
        for (const simcard::ReceivedRequest& request : requests) {
            if (request.frame.code == 4 && ++packets == 4) {
                refusedAtNs = request.receivedAtNs;
                break;
            }
        }
        const qint64 firstCopyNs = requests.first().receivedAtNs + qint64(delayMs) * 1000000;
        if (refusedAtNs >= 0 && refusedAtNs + 100 * 1000000LL <= firstCopyNs) {
            SCOPED_TRACE("no copy before the refusal");
            EXPECT_EQ(result->Step(), TransferStep::FilePacket);
            EXPECT_EQ(result->StepFile(), QStringLiteral("P0.ACF"));
            EXPECT_EQ(result->StepPacket(), 2);
            EXPECT_EQ(seen, whole.mid(0, 2 + 4));
        }
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
    LinkTiming::SetDelayUnitMs(0);
}

// Whether a UDP port of this machine is still taken by a socket.
bool PortTaken(quint16 port)
{
    QUdpSocket probe;
    return !probe.bind(QHostAddress(QHostAddress::LocalHost), port, QUdpSocket::DontShareAddress);
}

// Over UDP every frame of the download has a socket of its own, closed when its exchange ends,
// so a late reply to a frame lands on a closed port; the resends of one frame share its socket.
TEST(ContentDownloadUdpSocketTest, EveryFrameOfTheRunHasASocketOfItsOwn)
{
    RegisterTransports();
    LinkTiming::SetDelayUnitMs(LinkTiming::kSecondMs);
    Fault drop;
    drop.kind = FaultKind::Drop;
    for (const bool dropFirstPacket : {false, true}) {
        SCOPED_TRACE(dropFirstPacket ? "the first packet's reply dropped" : "every reply");
        TMonitorInfo screen;
        screen.CommunicationParameter().SetDelay(3);
        screen.CommunicationParameter().SetFrameLength(512);
        CardOnLink card(Link::Udp, screen);
        ASSERT_TRUE(card.Ready());
        if (dropFirstPacket)
            card.Card().QueueFaultFor(4, drop);
        Files files;
        ProtocolManager manager;
        const auto result =
            manager.SendContentFiles(screen, 4, files.sizes, files.bytes, files.names);
        ASSERT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
        EXPECT_EQ(card.Card().RequestSequence(), files.Expected());

        QList<quint16> ports = card.Udp()->SenderPorts();
        ASSERT_EQ(ports.size(), files.Expected().size() + (dropFirstPacket ? 1 : 0));
        if (dropFirstPacket) {
            // The screen-off, the clearing, then the first packet and its resend.
            EXPECT_EQ(ports[2], ports[3]) << "the resend left from another socket";
            ports.removeAt(3);
        }
        EXPECT_EQ(QSet<quint16>(ports.begin(), ports.end()).size(), ports.size())
            << "a frame reused an earlier frame's socket";
        for (const quint16 port : ports)
            EXPECT_FALSE(PortTaken(port)) << "a frame's socket outlived the run";
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
    LinkTiming::SetDelayUnitMs(0);
    LinkTiming::ResetClock();
}

TEST(ContentDownloadGprsTest, ABusyOfflineOrMissingTerminalIsToldApartFromSilence)
{
    RegisterTransports();
    LinkTiming::SetDelayUnitMs(60);
    struct Case
    {
        const char* what;
        FakeGprsRelay::TerminalState state;
        ResultCodeType expected;
    };
    const Case cases[] = {
        {"busy", FakeGprsRelay::TerminalState::Busy, ResultCodeType::ColonyBusy},
        {"offline", FakeGprsRelay::TerminalState::Offline, ResultCodeType::ColonyOffline},
        {"missing", FakeGprsRelay::TerminalState::NotExists, ResultCodeType::ColonyNotExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGprsRelay relay;
        relay.AddTerminal(QStringLiteral("1"), c.state);
        TMonitorInfo screen;
        TCommunicationParameter& params = screen.CommunicationParameter();
        params.SetProtocolType(TCommunicationParameter::kGprs);
        params.SetDelay(3);
        params.Gprs().SetModemId(QStringLiteral("1"));
        params.Gprs().SetIp(QStringLiteral("127.0.0.1"));
        params.Gprs().SetPort(relay.Port());
        params.Gprs().SetEnableAuth(false);
        ProtocolManager manager;
        const auto result = manager.ClearContent(screen);
        EXPECT_EQ(result->State(), c.expected);
    }
    LinkTiming::SetDelayUnitMs(0);
}

} // namespace
