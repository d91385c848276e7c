// The protocol manager: file packets, the content download against the simulated card over UDP
// with its faults, the waits handed to each transport, the states when no transport can be made,
// the save after a display command, and cancelling.
#include "comm/protocol/ProtocolManager.h"

#include "comm/frames/ControlCardProtocol.h"
#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/colony/ColonyClientInfo.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/support/card/RequestTiming.h"
#include "tests/support/card/SimCardFrame.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using simcard::Fault;
using simcard::FaultKind;

QByteArray Pattern(int size, int seed = 7)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + seed) >> 1);
    return bytes;
}

struct Packet
{
    int code = -1;
    QByteArray addressA;
    QByteArray name;
    quint32 offset = 0;
    QByteArray data;
    QByteArray bodyLengthField;
};

// The frames read back with the card's own reader, apart from the program's codec.
QList<Packet> ReadPackets(const ProtocolManager::FramePackets& frames)
{
    QList<Packet> packets;
    for (const auto& frame : frames) {
        simcard::CardFrameReader reader;
        const QByteArray raw = frame->BytesAt(0, frame->Position());
        reader.Append(raw);
        simcard::CardFrame card;
        QStringList problems;
        EXPECT_TRUE(reader.Next(card, problems));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        EXPECT_EQ(reader.PendingBytes(), 0);
        Packet p;
        p.code = card.code;
        p.addressA = card.addressA;
        p.name = card.body.left(16);
        const auto byteAt = [&](int i) { return quint32(quint8(card.body.at(i))); };
        p.offset = byteAt(16) | byteAt(17) << 8 | byteAt(18) << 16 | byteAt(19) << 24;
        p.data = card.body.mid(20);
        p.bodyLengthField = raw.mid(15, 4);
        packets << p;
    }
    return packets;
}

TEST(ProtocolManagerPacketsTest, PacketTable)
{
    const int sizes[] = {0, 1, 467, 468, 469, 936, 1000, 1024 * 1024};
    for (int frameLength : {256, 512, 1024}) {
        const int chunk = frameLength - 44;
        for (int size : sizes) {
            SCOPED_TRACE(testing::Message() << "frame " << frameLength << " size " << size);
            const QByteArray file = Pattern(size);
            ProtocolManager manager;
            const auto frames = manager.MakeFilePackets(file, QStringLiteral("B0.ACF"), false, size,
                                                        frameLength, 4);
            EXPECT_EQ(manager.FrameLength(), frameLength);
            const bool endPacket = size % chunk == 0;
            // Full packets, then the short rest or the empty end packet.
            ASSERT_EQ(int(frames.size()), size / chunk + 1);

            const QList<Packet> packets = ReadPackets(frames);
            QByteArray joined;
            for (int k = 0; k < packets.size(); ++k) {
                const Packet& p = packets[k];
                EXPECT_EQ(p.code, 4);
                EXPECT_EQ(p.addressA, QByteArray("0001"));
                EXPECT_EQ(p.name, QByteArray("B0.ACF").leftJustified(16, '\0'));
                EXPECT_EQ(p.offset, quint32(k * chunk));
                EXPECT_LE(p.data.size(), chunk);
                EXPECT_LE(frames[k]->Position(), frameLength);
                joined += p.data;
            }
            EXPECT_EQ(joined, file);
            // The last packet is short, or it is the empty end packet at offset = size.
            const Packet& last = packets.last();
            if (endPacket) {
                EXPECT_TRUE(last.data.isEmpty());
                EXPECT_EQ(last.offset, quint32(size));
                EXPECT_EQ(last.bodyLengthField, QByteArray("0020"));
            } else {
                EXPECT_EQ(last.data.size(), size % chunk);
            }
        }
    }
}

TEST(ProtocolManagerPacketsTest, TheWorkedExampleOfFrameLength512)
{
    ProtocolManager manager;
    const auto of1000 = ReadPackets(
        manager.MakeFilePackets(Pattern(1000), QStringLiteral("A.ACF"), false, 1000, 512, 4));
    ASSERT_EQ(of1000.size(), 3);
    EXPECT_EQ(of1000[0].offset, 0u);
    EXPECT_EQ(of1000[1].offset, 468u);
    EXPECT_EQ(of1000[2].offset, 936u);
    EXPECT_EQ(of1000[2].data.size(), 64);

    const auto of936 = ReadPackets(
        manager.MakeFilePackets(Pattern(936), QStringLiteral("A.ACF"), true, 936, 512, 0));
    ASSERT_EQ(of936.size(), 3);
    EXPECT_EQ(of936[2].offset, 936u);
    EXPECT_TRUE(of936[2].data.isEmpty());
    EXPECT_EQ(of936[2].addressA, QByteArray("0000")); // colony order asked for
}

TEST(ProtocolManagerPacketsTest, FrameLengthsNoLinkTakesAreRefused)
{
    ProtocolManager manager;
    for (int frameLength : {0, 44, 45, 255, 257, 1492, 2048, 10024, -512}) {
        SCOPED_TRACE(frameLength);
        EXPECT_THROW(
            manager.MakeFilePackets(Pattern(10), QStringLiteral("A"), false, 10, frameLength, 4),
            Exception);
        EXPECT_EQ(manager.FrameLength(), 512); // untouched by a refusal
    }
    // A size beyond the bytes would read past them.
    EXPECT_THROW(manager.MakeFilePackets(Pattern(10), QStringLiteral("A"), false, 11, 512, 4),
                 Exception);
}

TEST(ProtocolManagerPacketsTest, EachManagerKeepsItsOwnFrameLength)
{
    ProtocolManager a;
    ProtocolManager b;
    a.MakeFilePackets(Pattern(5), QStringLiteral("A"), false, 5, 256, 4);
    b.MakeFilePackets(Pattern(5), QStringLiteral("A"), false, 5, 1024, 4);
    EXPECT_EQ(a.FrameLength(), 256);
    EXPECT_EQ(b.FrameLength(), 1024);
}

// --- Against the simulated card over UDP ---------------------------------------------------

struct FileSet
{
    QStringList names;
    QList<QByteArray> files;
    QList<int> sizes;

    void Add(const QString& name, int size, int seed)
    {
        names << name;
        files << Pattern(size, seed);
        sizes << size;
    }
};

class ProtocolManagerUdpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTransports();
        // A Delay second lasts 50 ms: a wait of Delay 3 is 150 ms, a silent card costs 450 ms.
        LinkTiming::SetDelayUnitMs(50);
        QString error;
        ASSERT_TRUE(mCard.Start(false, &error)) << error.toStdString();
        TCommunicationParameter& link = mScreen.CommunicationParameter();
        link.SetProtocolType(TCommunicationParameter::kNetWork);
        link.NetWork().SetIp(QStringLiteral("127.0.0.1"));
        link.NetWork().SetPort(mCard.Port());
        link.SetDelay(3);
        link.SetFrameLength(512);
        mScreen.DisplayInfo().SetOpenScreen(true);
    }

    void TearDown() override
    {
        LinkTiming::SetDelayUnitMs(0);
        EXPECT_TRUE(Card().Problems().isEmpty()) << Card().Problems().join(u'\n').toStdString();
    }

    simcard::SimulatedCard& Card() { return mCard.Card(); }

    QStringList Sequence() { return mCard.Card().RequestSequence(); }

    // What a whole download of `set` looks like on the card's side.
    static QStringList ExpectedSequence(const FileSet& set, int frameLength)
    {
        QStringList expected{QStringLiteral("50 S0"), QStringLiteral("20 CLEAR_CONTENT")};
        const int chunk = frameLength - 44;
        for (qsizetype i = 0; i < set.files.size(); ++i) {
            const int size = set.sizes[i];
            for (int offset = 0; offset < size; offset += chunk)
                expected << QStringLiteral("4:%1@%2").arg(set.names[i]).arg(offset);
            if (size % chunk == 0)
                expected << QStringLiteral("4:%1@%2").arg(set.names[i]).arg(size);
        }
        expected << QStringLiteral("21 SAVE_CONTENT") << QStringLiteral("50 S1");
        return expected;
    }

    simcard::SimulatedUdpCard mCard;
    TMonitorInfo mScreen;
};

TEST_F(ProtocolManagerUdpTest, ContentDownloadRunsTheWholeSequence)
{
    FileSet set;
    set.Add(QStringLiteral("ALL.ccf"), 1000, 1);
    set.Add(QStringLiteral("P0.ACF"), 936, 2);
    set.Add(QStringLiteral("B0.ACF"), 0, 3);
    set.Add(QStringLiteral("R0.ACF"), 5, 4);

    ProtocolManager manager;
    QList<QList<int>> progress;
    manager.OnProgress = [&](int k, int n, int left) { progress << QList<int>{k, n, left}; };
    const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);

    ASSERT_EQ(result->State(), ResultCodeType::Success) << result->ErrorText().toStdString();
    EXPECT_EQ(Sequence(), ExpectedSequence(set, 512));
    for (qsizetype i = 0; i < set.files.size(); ++i) {
        SCOPED_TRACE(set.names[i].toStdString());
        EXPECT_TRUE(Card().FileComplete(set.names[i]) || set.sizes[i] % 468 != 0);
        EXPECT_EQ(Card().ReceivedFile(set.names[i]), set.files[i]);
    }
    EXPECT_TRUE(mScreen.DisplayInfo().OpenScreen());
    EXPECT_EQ(manager.ExtraSeconds(), 0);
    ASSERT_EQ(result->Objects().size(), 1u);
    EXPECT_EQ(std::any_cast<TMonitorInfo*>(result->Objects()[0]), &mScreen);

    // Progress after every acknowledged packet: whole frames (data + 44) counted off the size.
    const QList<QList<int>> expected = {
        {1, 3, 1000 - 512}, {2, 3, 1000 - 1024}, {3, 3, 1000 - 1024 - 108},
        {1, 3, 936 - 512},  {2, 3, 936 - 1024},  {3, 3, 936 - 1024 - 44},
        {1, 1, -44},        {1, 1, 5 - 49}};
    EXPECT_EQ(progress, expected);
}

TEST_F(ProtocolManagerUdpTest, WithoutAProgressHandlerTheDownloadRunsTheSame)
{
    FileSet set;
    set.Add(QStringLiteral("ALL.ccf"), 2000, 5);
    ProtocolManager manager;
    const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
    EXPECT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(Card().ReceivedFile(QStringLiteral("ALL.ccf")), set.files[0]);
}

TEST_F(ProtocolManagerUdpTest, OneFileIsSentAsItsPackets)
{
    for (int frameLength : {256, 1024}) {
        SCOPED_TRACE(frameLength);
        Card().ClearRecords();
        mScreen.CommunicationParameter().SetFrameLength(frameLength);
        const QByteArray file = Pattern(3 * (frameLength - 44));
        ProtocolManager manager;
        const auto result =
            manager.SendFile(mScreen, 0, file, int(file.size()), QStringLiteral("ALL.SCF"));
        EXPECT_EQ(result->State(), ResultCodeType::Success);
        EXPECT_EQ(Card().RequestCount(0), 4); // three full packets and the end packet
        EXPECT_TRUE(Card().FileComplete(QStringLiteral("ALL.SCF")));
        EXPECT_EQ(Card().ReceivedFile(QStringLiteral("ALL.SCF")), file);
    }
}

TEST_F(ProtocolManagerUdpTest, FaultsStopTheDownloadWhereTheyHappen)
{
    FileSet set;
    set.Add(QStringLiteral("ALL.ccf"), 1000, 1);
    set.Add(QStringLiteral("P0.ACF"), 2000, 2);
    const QStringList whole = ExpectedSequence(set, 512);

    struct Case
    {
        const char* what;
        std::function<void(simcard::SimulatedCard&)> arrange;
        ResultCodeType state;
        int cardStatus;
        bool raises;
        // The requests the card saw: the first `seen` of the whole sequence.
        int seen;
        int saveRequests;
    };
    Fault drop;
    drop.kind = FaultKind::Drop;
    Fault duplicate;
    duplicate.kind = FaultKind::Duplicate;
    Fault late;
    late.kind = FaultKind::LateForPrevious;
    const int packets = int(whole.size()) - 4;
    const Case cases[] = {
        {"1 to CLEAR_CONTENT", [](simcard::SimulatedCard& c) { c.SetStatus(20, 1); },
         ResultCodeType::Fail, 1, false, 2, 0},
        {"a busy answer to screen off", [](simcard::SimulatedCard& c) { c.SetStatus(50, 2); },
         ResultCodeType::Fail, 2, false, 1, 0},
        {"X to the fifth packet", [](simcard::SimulatedCard& c) { c.SetReplyBodyAt(4, 5, "X"); },
         ResultCodeType::Fail, 0, true, 2 + 5, 0},
        {"silence at SAVE_CONTENT",
         [&](simcard::SimulatedCard& c) {
             for (int i = 0; i < 3; ++i)
                 c.QueueFaultFor(21, drop);
         },
         ResultCodeType::UnauthorizedAccessReplyPacket, 0, false, 2 + packets + 1, 3},
        {"1 to SAVE_CONTENT", [](simcard::SimulatedCard& c) { c.SetStatus(21, 1); },
         ResultCodeType::Fail, 1, false, 2 + packets + 1, 1},
        {"a duplicate and a late reply",
         [&](simcard::SimulatedCard& c) {
             c.QueueFaultFor(4, duplicate);
             c.QueueFaultFor(4, late);
         },
         ResultCodeType::Success, 0, false, int(whole.size()), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simcard::SimulatedUdpCard card;
        ASSERT_TRUE(card.Start());
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());
        mScreen.DisplayInfo().SetOpenScreen(true);
        c.arrange(card.Card());

        ProtocolManager manager;
        std::unique_ptr<TProtocolResult> result;
        if (c.raises) {
            try {
                manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Error Message"));
            }
        } else {
            result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
            EXPECT_EQ(result->State(), c.state);
            EXPECT_EQ(result->CardStatus(), c.cardStatus);
        }
        EXPECT_EQ(manager.ExtraSeconds(), 0);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();

        // Every distinct request in order; a resend of the same frame counts once. A copy of
        // a packet's reply that comes after the next packet has left may be that packet's
        // answer (the replies to packets are alike), but no reply to another request answers
        // a frame: the download ends only once the card has read and answered its last frame.
        QStringList seen;
        for (const simcard::ReceivedRequest& r : card.Card().Requests()) {
            const QString key = QString::fromLatin1(r.frame.raw);
            if (seen.isEmpty() || seen.last() != key)
                seen << key;
        }
        EXPECT_EQ(int(seen.size()), c.seen);
        EXPECT_EQ(card.Card().RequestCount(21), c.saveRequests);
        const bool finished = c.state == ResultCodeType::Success && !c.raises;
        // Off after a failure, unless the card refused to switch it off in the first place.
        const bool refusedScreenOff = c.seen == 1 && c.cardStatus != 0;
        EXPECT_EQ(mScreen.DisplayInfo().OpenScreen(), finished || refusedScreenOff);
        if (c.seen <= 2) {
            EXPECT_EQ(card.Card().RequestCount(4), 0);
        }
        if (finished) {
            for (qsizetype i = 0; i < set.files.size(); ++i)
                EXPECT_EQ(card.Card().ReceivedFile(set.names[i]), set.files[i]);
        }
    }
}

TEST_F(ProtocolManagerUdpTest, SilenceOneAnswerAndTheCardsNumbersAreToldApart)
{
    struct Case
    {
        const char* what;
        std::function<void(simcard::SimulatedCard&)> arrange;
        ResultCodeType state;
        int cardStatus;
    };
    const Case cases[] = {
        {"0", [](simcard::SimulatedCard&) {}, ResultCodeType::Success, 0},
        {"1", [](simcard::SimulatedCard& c) { c.SetStatus(20, 1); }, ResultCodeType::Fail, 1},
        // 2 would read as "no reply" if the number became the state.
        {"2", [](simcard::SimulatedCard& c) { c.SetStatus(20, 2); }, ResultCodeType::Fail, 2},
        {"silence", [](simcard::SimulatedCard& c) { c.SetSilent(true); },
         ResultCodeType::UnauthorizedAccessReplyPacket, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simcard::SimulatedUdpCard card;
        ASSERT_TRUE(card.Start());
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());
        c.arrange(card.Card());
        ProtocolManager manager;
        const auto result = manager.ClearContent(mScreen);
        EXPECT_EQ(result->State(), c.state);
        EXPECT_EQ(result->CardStatus(), c.cardStatus);
    }
}

TEST_F(ProtocolManagerUdpTest, AFrameLengthNoLinkTakesIsRefusedBeforeTheScreenGoesOff)
{
    mScreen.CommunicationParameter().SetFrameLength(2048);
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    ProtocolManager manager;
    EXPECT_THROW(manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names), Exception);
    EXPECT_THROW(manager.SendFile(mScreen, 0, set.files[0], 100, QStringLiteral("ALL.SCF")),
                 Exception);
    EXPECT_EQ(Card().RequestCount(), 0);
    EXPECT_TRUE(mScreen.DisplayInfo().OpenScreen());
}

TEST_F(ProtocolManagerUdpTest, TheColonyServerIsReachedInColonyOrder)
{
    ColonyClientInfo client;
    client.Ip = QStringLiteral("127.0.0.1");
    client.Port = mCard.Port();
    client.Password = QStringLiteral("colony");
    client.Timeout = 3;
    Card().SetColonyCardList("SA1,W64;SB2,H32;");
    ProtocolManager manager;

    auto result = manager.ColonyLogin(client);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(result->ReplyData(), QByteArray("R0,"));
    EXPECT_TRUE(result->Objects().empty());
    result = manager.GetColonyCards(client);
    EXPECT_EQ(result->ReplyData(), QByteArray("SA1,W64;SB2,H32;"));
    client.Password = QStringLiteral("wrong");
    EXPECT_EQ(manager.ColonyLogin(client)->ReplyData(), QByteArray("R1,"));

    // A post: packets of the colony frame length, colony address order, one GUID-named file.
    const QByteArray bytes = Pattern(1000, 9);
    result = manager.PostColonyData(client, bytes, 7);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    QByteArray name;
    int packets = 0;
    for (const simcard::ReceivedRequest& r : Card().Requests()) {
        if (r.frame.code != 7)
            continue;
        ++packets;
        EXPECT_EQ(r.frame.addressA, QByteArray("0000"));
        EXPECT_LE(r.frame.raw.size(), 512);
        name = r.frame.body.left(r.frame.body.indexOf('\0'));
    }
    EXPECT_EQ(packets, 3);
    ASSERT_EQ(name.size(), 15);
    EXPECT_EQ(name.at(0), '{');
    EXPECT_EQ(name.at(9), '-');
    EXPECT_EQ(name.at(14), '-');
    EXPECT_EQ(Card().ReceivedFile(QString::fromLatin1(name)), bytes);
}

// --- Transports made by the manager ---------------------------------------------------------

// A transport that never touches a link: it answers every frame with a status reply.
class AnsweringProcessor : public ProcessorBase
{
public:
    AnsweringProcessor(ProtocolParameterInfo* info, int timeoutMs, bool opens)
        : ProcessorBase(info, timeoutMs), mOpens(opens)
    {}
    bool Open() override { return mOpens; }

private:
    bool mOpens;
};

TEST(ProtocolManagerTransportTest, StatesWhenNoTransportCanBeMade)
{
    struct Case
    {
        const char* what;
        std::uint8_t linkType;
        int behaviour; // 0 Open false, 1 Create raises, 2 Open raises, 3 unknown name
        ResultCodeType state;
    };
    const Case cases[] = {
        {"udp, open false", TCommunicationParameter::kNetWork, 0, ResultCodeType::OpenPortFail},
        {"serial, open false", TCommunicationParameter::kSerialPort, 0,
         ResultCodeType::OpenPortFail},
        {"udp, create raises", TCommunicationParameter::kNetWork, 1, ResultCodeType::CreateFail},
        {"direct, open raises", TCommunicationParameter::kDirectNetWork, 2,
         ResultCodeType::CreateFail},
        {"unknown class", 9, 3, ResultCodeType::CreateFail},
        {"gprs, open false", TCommunicationParameter::kGprs, 0, ResultCodeType::SocketError},
        {"gprs, create raises", TCommunicationParameter::kGprs, 1, ResultCodeType::SocketError},
    };
    class RaisingOpen : public ProcessorBase
    {
    public:
        using ProcessorBase::ProcessorBase;
        bool Open() override { throw Exception(QStringLiteral("port busy")); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProtocolManager manager;
        QStringList names;
        manager.SetProcessorFactory([&](const QString& name, ProtocolParameterInfo* info,
                                        int timeoutMs) -> std::unique_ptr<ProcessorBase> {
            names << name;
            switch (c.behaviour) {
            case 0:
                return std::make_unique<AnsweringProcessor>(info, timeoutMs, false);
            case 1:
                throw Exception(QStringLiteral("no socket"));
            case 2:
                return std::make_unique<RaisingOpen>(info, timeoutMs);
            default:
                throw EClassNotFound(name);
            }
        });
        ControlCardProtocol protocol(20);
        protocol.MakeClearBody();
        const auto frame = protocol.Build();
        TNetWorkParameterInfo info;
        const auto result = manager.SendBuffer(c.linkType, &info, *frame, 1);
        EXPECT_EQ(result->State(), c.state);
        ASSERT_EQ(names.size(), 1);
        EXPECT_EQ(names[0], ProcessorClassName(c.linkType));
    }
}

TEST(ProtocolManagerTransportTest, TheCardSearchMakesAUdpTransportWaitingFiveSeconds)
{
    LinkTiming::SetDelayUnitMs(0);
    ProtocolManager manager;
    QString name;
    int timeout = 0;
    manager.SetProcessorFactory([&](const QString& n, ProtocolParameterInfo* info,
                                    int timeoutMs) -> std::unique_ptr<ProcessorBase> {
        name = n;
        timeout = timeoutMs;
        return std::make_unique<AnsweringProcessor>(info, timeoutMs, false);
    });
    TNetWorkParameterInfo broadcast;
    broadcast.SetBroadcast();
    const auto result = manager.GetControlCardInfo(TCommunicationParameter::kNetWork, &broadcast);
    EXPECT_EQ(name, QStringLiteral("UdpProcessor"));
    EXPECT_EQ(timeout, 5000);
    ASSERT_EQ(result->Objects().size(), 2u);
    EXPECT_EQ(std::any_cast<int>(result->Objects()[0]), 1);
    EXPECT_EQ(std::any_cast<ProtocolParameterInfo*>(result->Objects()[1]), &broadcast);
}

TEST_F(ProtocolManagerUdpTest, EveryTransportWaitsTheDelayAndSaveGetsItsExtraSeconds)
{
    struct Case
    {
        int total;
        int extraSeconds;
    };
    const Case cases[] = {{0, 0}, {100, 4}, {102400, 4}, {102401, 8}, {204801, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Card().ClearRecords();
        mScreen.CommunicationParameter().SetFrameLength(1024);
        mScreen.CommunicationParameter().SetDelay(2);
        ProtocolManager manager;
        QList<int> timeouts;
        manager.SetProcessorFactory(
            [&](const QString& name, ProtocolParameterInfo* info, int timeoutMs) {
                timeouts << timeoutMs;
                return ProcessorRegistry::Instance().Create(name, info, timeoutMs);
            });
        // Two files whose sizes add up to the total.
        FileSet set;
        set.Add(QStringLiteral("A.ACF"), c.total / 2, 1);
        set.Add(QStringLiteral("B.ACF"), c.total - c.total / 2, 2);
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        ASSERT_EQ(result->State(), ResultCodeType::Success);

        const int unit = LinkTiming::DelayUnitMs();
        const QStringList sequence = Sequence();
        ASSERT_EQ(timeouts.size(), sequence.size());
        for (qsizetype i = 0; i < sequence.size(); ++i) {
            const bool save = sequence[i].startsWith(QStringLiteral("21 "));
            EXPECT_EQ(timeouts[i], (2 + (save ? c.extraSeconds : 0)) * unit)
                << sequence[i].toStdString();
        }
    }
}

TEST(ProtocolManagerTransportTest, TheWaitUnitIsASecondInTheProgram)
{
    LinkTiming::SetDelayUnitMs(0);
    EXPECT_EQ(LinkTiming::TimeoutMs(6), 6000);
    EXPECT_EQ(LinkTiming::TimeoutMs(6 + 4), 10000);
}

TEST_F(ProtocolManagerUdpTest, SaveDisplayParamsFollowsOnlyASuccess)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<TProtocolResult>(ProtocolManager&, TMonitorInfo&)> run;
        int status50;
        int saves;
        ResultCodeType state;
    };
    const auto timing = [](ProtocolManager& m, TMonitorInfo& s) { return m.SetTimingOnOff(s); };
    const auto dateTime = [](ProtocolManager& m, TMonitorInfo& s) { return m.SetDateTime(s); };
    const auto brightSave = [](ProtocolManager& m, TMonitorInfo& s) {
        return m.SetBrightnessAndSave(s);
    };
    const auto bright = [](ProtocolManager& m, TMonitorInfo& s) { return m.SetBrightness(s); };
    const auto onOff = [](ProtocolManager& m, TMonitorInfo& s) { return m.SetScreenSwitch(s); };
    const Case cases[] = {
        {"timer, 0", timing, 0, 1, ResultCodeType::Success},
        {"timer, 1", timing, 1, 0, ResultCodeType::Fail},
        {"date-time, 0", dateTime, 0, 1, ResultCodeType::Success},
        {"brightness and save, 0", brightSave, 0, 1, ResultCodeType::Success},
        {"brightness and save, 1", brightSave, 1, 0, ResultCodeType::Fail},
        {"brightness, 0", bright, 0, 0, ResultCodeType::Success},
        {"screen switch, 0", onOff, 0, 0, ResultCodeType::Success},
    };
    mScreen.DisplayInfo().SetTiming(QDateTime(QDate(2014, 3, 5), QTime(9, 5, 7)));
    mScreen.DisplayInfo().SetAutoOpenScreenTime(QDateTime(QDate(2014, 3, 5), QTime(8, 0)));
    mScreen.DisplayInfo().SetAutoCloseScreenTime(QDateTime(QDate(2014, 3, 5), QTime(22, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Card().ClearRecords();
        Card().SetStatus(50, c.status50);
        Card().SetStatus(52, 0);
        ProtocolManager manager;
        const auto result = c.run(manager, mScreen);
        EXPECT_EQ(result->State(), c.state);
        EXPECT_EQ(Card().RequestCount(50), 1);
        EXPECT_EQ(Card().RequestCount(52), c.saves);
        if (c.saves) {
            EXPECT_EQ(result->ReplyCode(), 5052); // the save's result replaced the first
        }
    }
}

TEST_F(ProtocolManagerUdpTest, RepliesAreParsedIntoTheScreenItWasGiven)
{
    Card().SetCardInfoText("PMA3,V9,D2048,d1,w2,b3,T4,I5,i6,S123456789012345,W64,H32,c3,g5,");
    ProtocolManager manager;
    auto result = manager.ReadControlCardInfo(mScreen);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3"));
    EXPECT_EQ(mScreen.ControlCardInfo().Capacity(), 2048);

    result = manager.QueryDisplayParams(mScreen);
    ASSERT_EQ(result->State(), ResultCodeType::Success);
    EXPECT_EQ(mScreen.DisplayInfo().BrightValue(), 15);

    // An unreadable card reply raises and changes nothing.
    Card().SetCardInfoText("PMA4,Dlots,");
    EXPECT_THROW(manager.ReadControlCardInfo(mScreen), Exception);
    EXPECT_EQ(mScreen.ControlCardInfo().Model(), QStringLiteral("MA3"));

    // The card's own configuration file comes back as the reply.
    Card().SetConfigurationFile("SCF bytes");
    result = manager.RequestFile(mScreen, 1, QStringLiteral("ALL_R.SCF"));
    EXPECT_EQ(result->ReplyData(), QByteArray("SCF bytes"));
}

TEST_F(ProtocolManagerUdpTest, ACancelStaysForTheRestOfTheRun)
{
    Card().SetSilent(true);
    mScreen.CommunicationParameter().SetDelay(1200); // a minute per wait: only a cancel ends it
    ProtocolManager manager;
    int made = 0;
    manager.SetProcessorFactory(
        [&](const QString& name, ProtocolParameterInfo* info, int timeoutMs) {
            ++made;
            return ProcessorRegistry::Instance().Create(name, info, timeoutMs);
        });
    std::thread canceller([&] {
        Card().WaitForRequests(1, kEventWaitMs);
        manager.CancelCurrent();
    });
    QElapsedTimer clock;
    clock.start();
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
    canceller.join();
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(result->State(), ResultCodeType::CancelSending);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Card().RequestCount(), 1);

    // Later exchanges of the same manager are not started.
    EXPECT_EQ(manager.ClearContent(mScreen)->State(), ResultCodeType::CancelSending);
    EXPECT_EQ(made, 1);
}

// A cancel that comes while the transport of a step is being made, for every step of a
// download: that step never reaches the card, the download ends cancelled (also when the step
// is the last one, switching the screen on), and the card has seen exactly the steps before.
TEST_F(ProtocolManagerUdpTest, ACancelBeforeAStepStopsTheDownloadThere)
{
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    const QStringList whole = ExpectedSequence(set, 512);
    ASSERT_EQ(whole.size(), 5);
    for (int step = 0; step < whole.size(); ++step) {
        SCOPED_TRACE(step);
        Card().ClearRecords();
        ProtocolManager manager;
        int made = 0;
        manager.SetProcessorFactory(
            [&](const QString& name, ProtocolParameterInfo* info, int timeoutMs) {
                if (made++ == step)
                    manager.CancelCurrent();
                return ProcessorRegistry::Instance().Create(name, info, timeoutMs);
            });
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->State(), ResultCodeType::CancelSending)
            << ResultCodeTypeName(result->State()).toStdString();
        EXPECT_EQ(made, step + 1);
        EXPECT_EQ(Sequence().join(u' ').toStdString(), whole.mid(0, step).join(u' ').toStdString());
    }
}

// What a cancel racing the exchanges must give, wherever it lands: every exchange ends in one
// result, a success or cancelled; an exchange begun after the cancel was made never succeeds,
// nor does one after a cancelled one; and besides the answered ones, at most the one exchange
// the cancel caught reached the card. Each round has a card of its own, so a request still on
// its way when a round ends cannot count for the next. The sanitizers watch the transports.
TEST_F(ProtocolManagerUdpTest, CancelsRacingTheExchangesGiveOneResultAndNoSuccessAfterThem)
{
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        simcard::SimulatedUdpCard card;
        QString error;
        ASSERT_TRUE(card.Start(false, &error)) << error.toStdString();
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());

        ProtocolManager manager;
        std::atomic<bool> cancelMade{false};
        std::thread canceller([&] {
            for (int i = 0; i < round % 7; ++i)
                std::this_thread::yield();
            manager.CancelCurrent();
            cancelMade = true;
        });
        int successes = 0;
        bool cancelSeen = false;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool cancelledBefore = cancelMade.load();
            const auto result = manager.ClearContent(mScreen);
            ASSERT_NE(result, nullptr);
            const ResultCodeType state = result->State();
            EXPECT_TRUE(state == ResultCodeType::Success || state == ResultCodeType::CancelSending)
                << ResultCodeTypeName(state).toStdString();
            if (cancelledBefore || cancelSeen) {
                EXPECT_EQ(state, ResultCodeType::CancelSending)
                    << (cancelledBefore ? "begun after the cancel" : "after a cancelled one");
            }
            cancelSeen = cancelSeen || state == ResultCodeType::CancelSending;
            successes += state == ResultCodeType::Success;
        }
        canceller.join();
        EXPECT_EQ(manager.ClearContent(mScreen)->State(), ResultCodeType::CancelSending);
        const int reached = card.Card().RequestCount(20);
        EXPECT_GE(reached, successes);
        EXPECT_LE(reached, successes + 1);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
    mScreen.CommunicationParameter().NetWork().SetPort(mCard.Port());
}

// A cancel racing a whole download, landing before it, between two steps or during one: the
// download gives one result; a success only when every step ran with its transport made before
// the cancel, and then the card has the whole download; otherwise it is cancelled, the card has
// seen the download's requests in order up to where it stopped, and no step whose transport was
// made after the cancel reached it.
TEST_F(ProtocolManagerUdpTest, ACancelRacingADownloadNeverEndsInASuccessAfterIt)
{
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    const QStringList whole = ExpectedSequence(set, 512);
    int cancels = 0;
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE(round);
        simcard::SimulatedUdpCard card;
        QString error;
        ASSERT_TRUE(card.Start(false, &error)) << error.toStdString();
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());

        ProtocolManager manager;
        std::atomic<bool> cancelMade{false};
        int made = 0, madeBeforeCancel = 0;
        manager.SetProcessorFactory(
            [&](const QString& name, ProtocolParameterInfo* info, int timeoutMs) {
                ++made;
                madeBeforeCancel += !cancelMade.load();
                return ProcessorRegistry::Instance().Create(name, info, timeoutMs);
            });
        // Every sixth round cancels before the download starts, which always stops it; the
        // others race it after 1 to 5 of the card's requests, then a few more moments.
        const bool before = round % 6 == 0;
        if (before) {
            manager.CancelCurrent();
            cancelMade = true;
        }
        std::thread canceller([&] {
            if (before)
                return;
            card.Card().WaitForRequests(round % 6, kEventWaitMs);
            for (int i = 0; i < round / 6; ++i)
                std::this_thread::yield();
            manager.CancelCurrent();
            cancelMade = true;
        });
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        canceller.join();
        ASSERT_NE(result, nullptr);
        const QStringList seen = card.Card().RequestSequence();
        if (result->State() == ResultCodeType::Success) {
            EXPECT_EQ(made, whole.size());
            EXPECT_EQ(madeBeforeCancel, whole.size()) << "a success after the cancel";
            EXPECT_EQ(seen.join(u' ').toStdString(), whole.join(u' ').toStdString());
            EXPECT_EQ(card.Card().ReceivedFile(set.names[0]), set.files[0]);
        } else {
            ++cancels;
            EXPECT_EQ(result->State(), ResultCodeType::CancelSending)
                << ResultCodeTypeName(result->State()).toStdString();
            EXPECT_EQ(seen.join(u' ').toStdString(),
                      whole.mid(0, seen.size()).join(u' ').toStdString());
            EXPECT_LE(seen.size(), madeBeforeCancel);
        }
        EXPECT_EQ(manager.ClearContent(mScreen)->State(), ResultCodeType::CancelSending);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
    mScreen.CommunicationParameter().NetWork().SetPort(mCard.Port());
    EXPECT_GE(cancels, 6);
}

} // namespace

namespace {

// A cancel raised by the card itself as it answers a step, its answer held back a moment, so
// the cancel lands while that answer is on its way: the download stops at that step, cancelled,
// whichever step it is (the screen going on after the save included), and the screen is not
// taken for on, since the card did not confirm it.
TEST_F(ProtocolManagerUdpTest, ACancelAsTheCardAnswersReportsWhatTheCardDid)
{
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    const QStringList whole = ExpectedSequence(set, 512);
    struct Case
    {
        const char* what;
        int code;
        QByteArray body; // of the request whose answer raises the cancel
        ResultCodeType state;
        // The step cancelled: the one answered, or the next when its answer came in first.
        TransferStep step;
        TransferStep orNext;
        int seen; // requests of the download the card saw
    };
    const Case cases[] = {
        {"the screen going on", 50, "S1", ResultCodeType::CancelSending, TransferStep::ScreenOn,
         TransferStep::ScreenOn, 5},
        {"the save", 21, "SAVE_CONTENT", ResultCodeType::CancelSending, TransferStep::SaveContent,
         TransferStep::ScreenOn, 4},
        {"the clearing", 20, "CLEAR_CONTENT", ResultCodeType::CancelSending,
         TransferStep::ClearContent, TransferStep::FilePacket, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simcard::SimulatedUdpCard card;
        ASSERT_TRUE(card.Start());
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());
        mScreen.DisplayInfo().SetOpenScreen(true);
        // A wait of a second, an answer 200 ms late: the wait outlasts it on a busy machine.
        mScreen.CommunicationParameter().SetDelay(20);
        Fault late;
        late.kind = FaultKind::Delay;
        late.delayMs = 200;
        if (c.code != 50)
            card.Card().QueueFaultFor(c.code, late);
        ProtocolManager manager;
        card.Card().SetOnAnswered([&](const simcard::CardFrame& request) {
            if (c.code == 50 && request.code == 21) // "S1" follows the save
                card.Card().QueueFaultFor(50, late);
            if (request.code == c.code && request.body == c.body)
                manager.CancelCurrent();
        });
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        card.Card().SetOnAnswered({});
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->State(), c.state) << ResultCodeTypeName(result->State()).toStdString();
        EXPECT_TRUE(result->Step() == c.step || result->Step() == c.orNext)
            << int(result->Step());
        EXPECT_TRUE(manager.IsCancelled());
        EXPECT_EQ(card.Card().RequestSequence().join(u' ').toStdString(),
                  whole.mid(0, c.seen).join(u' ').toStdString());
        EXPECT_EQ(mScreen.DisplayInfo().OpenScreen(), c.state == ResultCodeType::Success);
        // The cancel stays for what the manager would do next.
        EXPECT_EQ(manager.ClearContent(mScreen)->State(), ResultCodeType::CancelSending);
    }
    mScreen.CommunicationParameter().NetWork().SetPort(mCard.Port());
}

// A cancel while the card is silent at a step of the download, wherever it lands, the screen-on
// after the save included: the wait ends at once (far sooner than its minute), that request is
// not sent again and nothing follows it; the result names the step, so it still tells how far
// the card acknowledged the download, and the screen is not taken for on.
TEST_F(ProtocolManagerUdpTest, ACancelDuringASilentStepEndsItAtOnceAndSendsNothingMore)
{
    FileSet set;
    set.Add(QStringLiteral("A.ACF"), 100, 1);
    const QStringList whole = ExpectedSequence(set, 512);
    const TransferStep steps[] = {TransferStep::ScreenOff, TransferStep::ClearContent,
                                  TransferStep::FilePacket, TransferStep::SaveContent,
                                  TransferStep::ScreenOn};
    ASSERT_EQ(whole.size(), int(std::size(steps)));
    for (int silent = 0; silent < whole.size(); ++silent) {
        SCOPED_TRACE(whole[silent].toStdString());
        simcard::SimulatedUdpCard card;
        ASSERT_TRUE(card.Start());
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());
        mScreen.CommunicationParameter().SetDelay(1200); // a minute per wait
        mScreen.DisplayInfo().SetOpenScreen(true);
        ProtocolManager manager;
        // The request `silent` (counting from 0) and its resends go unanswered; the card's
        // seeing it raises the cancel.
        Fault drop;
        drop.kind = FaultKind::Drop;
        const auto silenceNext = [&] {
            for (int i = 0; i < 3; ++i)
                card.Card().QueueFault(drop);
        };
        int answered = 0;
        card.Card().SetOnAnswered([&](const simcard::CardFrame&) {
            if (++answered == silent)
                silenceNext();
        });
        card.Card().SetOnUnanswered([&] { manager.CancelCurrent(); });
        if (silent == 0)
            silenceNext();
        // A wait sat out ends here, and the test fails on it.
        simcard::ExchangeWatchdog watchdog([] { LinkTiming::AdvanceClockMs(3600 * 1000); },
                                           15000);
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        EXPECT_FALSE(watchdog.Fired()) << "the wait ran on after the cancel";
        card.Card().SetOnAnswered({});
        card.Card().SetOnUnanswered({});
        card.Card().ClearFaults();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->State(), ResultCodeType::CancelSending)
            << ResultCodeTypeName(result->State()).toStdString();
        EXPECT_EQ(result->Step(), steps[silent]);
        EXPECT_FALSE(mScreen.DisplayInfo().OpenScreen());
        EXPECT_EQ(manager.ClearContent(mScreen)->State(), ResultCodeType::CancelSending);
        // A request answered after the download: whatever the download sent reached the card
        // before it.
        ProtocolManager probe;
        EXPECT_EQ(probe.QueryDisplayParams(mScreen)->State(), ResultCodeType::Success);
        const QList<simcard::ReceivedRequest> requests = card.Card().Requests();
        ASSERT_EQ(requests.size(), silent + 2) << "a request went out after the cancel";
        EXPECT_EQ(card.Card().RequestSequence().mid(0, silent + 1).join(u' ').toStdString(),
                  whole.mid(0, silent + 1).join(u' ').toStdString());
        EXPECT_EQ(requests.last().frame.code, 51);
        EXPECT_TRUE(card.Card().Problems().isEmpty())
            << card.Card().Problems().join(u'\n').toStdString();
    }
    mScreen.CommunicationParameter().NetWork().SetPort(mCard.Port());
}

// Whichever step of a download fails, silent or refused, the result names it: the step, the
// file and packet for a file packet, the card's status where it sent one. No step's failure
// carries an error text of its own, so the step is all the caller can tell the user.
TEST_F(ProtocolManagerUdpTest, AFailedDownloadNamesTheStepAndFileItStoppedAt)
{
    FileSet set;
    set.Add(QStringLiteral("ALL.ccf"), 1000, 1); // three packets
    set.Add(QStringLiteral("P0.ACF"), 500, 2);   // two packets
    Fault drop;
    drop.kind = FaultKind::Drop;
    const auto silence = [drop](simcard::SimulatedCard& card, int code) {
        for (int i = 0; i < 3; ++i) // every send of the frame
            card.QueueFaultFor(code, drop);
    };
    // Silence for a request of `code` once `after` requests of `afterCode` were answered.
    const auto silenceAfter = [silence](simcard::SimulatedCard& card, int afterCode, int after,
                                        int code) {
        auto answered = std::make_shared<int>(0);
        card.SetOnAnswered([&card, silence, answered, afterCode, after, code](
                               const simcard::CardFrame& request) {
            if (request.code == afterCode && ++*answered == after)
                silence(card, code);
        });
    };
    using Arrange = std::function<void(simcard::SimulatedCard&)>;
    struct Case
    {
        const char* what;
        Arrange arrange;
        ResultCodeType state;
        int cardStatus;
        TransferStep step;
        const char* file;
        int packet;
        int packetCount;
        // Whether the screen is marked on afterwards: a card that refused the screen-off kept
        // it on; from a silent screen-off on it may be off.
        bool screenOn;
    };
    const ResultCodeType silent = ResultCodeType::UnauthorizedAccessReplyPacket;
    const ResultCodeType refused = ResultCodeType::Fail;
    const Case cases[] = {
        {"silent at the screen-off", [&](auto& c) { silence(c, 50); }, silent, 0,
         TransferStep::ScreenOff, "", 0, 0, false},
        {"busy at the screen-off", [](auto& c) { c.SetReplyBodyAt(50, 1, "2"); }, refused, 2,
         TransferStep::ScreenOff, "", 0, 0, true},
        {"silent at the clearing", [&](auto& c) { silence(c, 20); }, silent, 0,
         TransferStep::ClearContent, "", 0, 0, false},
        {"refused clearing", [](auto& c) { c.SetStatus(20, 1); }, refused, 1,
         TransferStep::ClearContent, "", 0, 0, false},
        {"silent at the first packet", [&](auto& c) { silence(c, 4); }, silent, 0,
         TransferStep::FilePacket, "ALL.ccf", 1, 3, false},
        {"silent at the second file's first packet", [&](auto& c) { silenceAfter(c, 4, 3, 4); },
         silent, 0, TransferStep::FilePacket, "P0.ACF", 1, 2, false},
        {"the second file's last packet refused", [](auto& c) { c.SetReplyBodyAt(4, 5, "1"); },
         refused, 1, TransferStep::FilePacket, "P0.ACF", 2, 2, false},
        {"silent at the save", [&](auto& c) { silence(c, 21); }, silent, 0,
         TransferStep::SaveContent, "", 0, 0, false},
        {"refused save", [](auto& c) { c.SetStatus(21, 3); }, refused, 3,
         TransferStep::SaveContent, "", 0, 0, false},
        {"silent at the screen-on", [&](auto& c) { silenceAfter(c, 21, 1, 50); }, silent, 0,
         TransferStep::ScreenOn, "", 0, 0, false},
        {"refused screen-on", [](auto& c) { c.SetReplyBodyAt(50, 2, "1"); }, refused, 1,
         TransferStep::ScreenOn, "", 0, 0, false},
        {"no failure", [](auto&) {}, ResultCodeType::Success, 0, TransferStep::ScreenOn, "", 0,
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simcard::SimulatedUdpCard card;
        ASSERT_TRUE(card.Start());
        // A request left unanswered ends its wait at once.
        card.Card().SetOnUnanswered([] { LinkTiming::AdvanceClockMs(3600 * 1000); });
        mScreen.CommunicationParameter().NetWork().SetPort(card.Port());
        mScreen.DisplayInfo().SetOpenScreen(true);
        c.arrange(card.Card());

        ProtocolManager manager;
        const auto result = manager.SendContentFiles(mScreen, 4, set.sizes, set.files, set.names);
        card.Card().SetOnAnswered({});
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->State(), c.state) << ResultCodeTypeName(result->State()).toStdString();
        EXPECT_EQ(result->CardStatus(), c.cardStatus);
        EXPECT_EQ(result->Step(), c.step);
        EXPECT_EQ(result->StepFile(), QString::fromLatin1(c.file));
        EXPECT_EQ(result->StepPacket(), c.packet);
        EXPECT_EQ(result->StepPacketCount(), c.packetCount);
        EXPECT_TRUE(result->ErrorText().isEmpty());
        EXPECT_EQ(mScreen.DisplayInfo().OpenScreen(), c.screenOn);
        // The clone a dialog gets says the same.
        EXPECT_EQ(result->Clone()->StepFile(), result->StepFile());
    }
    LinkTiming::ResetClock();
    mScreen.CommunicationParameter().NetWork().SetPort(mCard.Port());
}

// A single file names its packet too (the screen configuration before a download).
TEST_F(ProtocolManagerUdpTest, AFailedFileNamesItsPacket)
{
    Card().SetReplyBodyAt(0, 2, "1");
    ProtocolManager manager;
    const QByteArray file = Pattern(1000);
    const auto result = manager.SendFile(mScreen, 0, file, 1000, QStringLiteral("ALL.SCF"));
    EXPECT_EQ(result->State(), ResultCodeType::Fail);
    EXPECT_EQ(result->Step(), TransferStep::FilePacket);
    EXPECT_EQ(result->StepFile(), QStringLiteral("ALL.SCF"));
    EXPECT_EQ(result->StepPacket(), 2);
    EXPECT_EQ(result->StepPacketCount(), 3);
}

} // namespace
