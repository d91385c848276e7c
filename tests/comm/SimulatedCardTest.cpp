// The simulated control card itself: it must catch malformed requests and produce exactly the
// faults it is told to, or the exchange tests built on it prove nothing.
#include "comm/frames/FrameParser.h"
#include "tests/support/card/SimulatedCard.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace simcard;

// Builds a request frame; the default address pair "0001","0000" is the card-request order, and
// the swapped pair is how a malformed request with reply order is made below.
QByteArray Request(int code, const QByteArray& body, const char* a = "0001", const char* b = "0000")
{
    return WriteFrame(a, b, code, body);
}

// Body layout: the name padded with NULs to 16 bytes (or cut to 16), then the offset as 4
// little-endian bytes, then the data; offset 468 becomes D4 01 00 00.
QByteArray Packet(int type, const char* name, quint32 offset, const QByteArray& data)
{
    QByteArray body(name);
    body.resize(16, '\0');
    char le[4];
    qToLittleEndian(offset, le);
    body.append(le, 4);
    return Request(type, body + data);
}

// Concatenates the chunk bytes in order and ignores peer and source, so a split or duplicated
// reply can be compared with whole frames.
QByteArray Joined(const QList<ReplyChunk>& chunks)
{
    QByteArray all;
    for (const ReplyChunk& chunk : chunks)
        all += chunk.bytes;
    return all;
}

TEST(SimulatedCardTest, AnswersWellFormedRequests)
{
    SimulatedCard card;
    card.SetStatus(20, 1);
    struct Case
    {
        QByteArray request;
        int replyCode;
        QByteArray replyBody;
    };
    // Each reply comes back with the swapped pair "0000","0001" and the request code plus 5000, so
    // 50 is answered as 5050 and 84 as 5084.
    const Case cases[] = {
        {Request(50, "S1"), 5050, "0"},
        {Request(20, "CLEAR_CONTENT"), 5020, "1"},
        {Request(54, "P,V,D,d,w,b,T,I,i,S,W,H,c,g,"), 5054,
         "PMA2,V3,D1048576,d1,w2,b3,T4,I5,i6,S123456789012345,W1024,H128,c3,g5,"},
        {Request(84, "Pcolony,", "0000", "0001"), 5084, "R0,"},
        {Request(84, "Pwrong,", "0000", "0001"), 5084, "R1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        const QList<ReplyChunk> chunks = card.Receive(c.request);
        ASSERT_EQ(chunks.size(), 1);
        EXPECT_EQ(chunks[0].bytes, WriteFrame("0000", "0001", c.replyCode, c.replyBody));
    }
    EXPECT_TRUE(card.Problems().isEmpty()) << card.Problems().join(u'\n').toStdString();
    // Without an argument the count covers all five requests, whatever their codes.
    EXPECT_EQ(card.RequestCount(), 5);
}

TEST(SimulatedCardTest, RefusesAndRecordsMalformedRequests)
{
    QByteArray badSum = Request(50, "S1");
    // Overwriting the last byte breaks the checksum while the rest of the frame stays well formed.
    badSum[badSum.size() - 1] = '0';
    const QByteArray cases[] = {
        badSum,
        Request(50, "S1", "0000", "0001"),   // reply order on a card request
        Request(50, "S2"),                   // no such switch value
        Request(51, "D,T,S,"),               // query body cut short
        Request(84, "Pcolony,"),             // colony request in card order
        Request(53, "X"),                    // code no card knows
        QByteArray("junk") + Request(21, "SAVE_CONTENT"),
        Packet(4, "A.ACF", 468, "late"),     // gap: nothing of A.ACF before offset 468
    };
    for (const QByteArray& request : cases) {
        SCOPED_TRACE(request.toStdString());
        // A fresh card for each case, so every case's problem is recorded on its own card.
        SimulatedCard card;
        card.Receive(request);
        EXPECT_FALSE(card.Problems().isEmpty());
    }
}

TEST(SimulatedCardTest, AssemblesFilesFromPackets)
{
    SimulatedCard card;
    card.Receive(Packet(4, "A.ACF", 0, "abc"));
    // The same offset sent twice must be taken without a problem, not appended again.
    card.Receive(Packet(4, "A.ACF", 0, "abc")); // resent after a lost acknowledgement
    card.Receive(Packet(4, "A.ACF", 3, "de"));
    EXPECT_FALSE(card.FileComplete(QStringLiteral("A.ACF")));
    // An empty packet at offset 5 (3 bytes plus 2 bytes) marks the file complete.
    card.Receive(Packet(4, "A.ACF", 5, ""));
    EXPECT_TRUE(card.FileComplete(QStringLiteral("A.ACF")));
    EXPECT_EQ(card.ReceivedFile(QStringLiteral("A.ACF")), "abcde");
    EXPECT_TRUE(card.Problems().isEmpty()) << card.Problems().join(u'\n').toStdString();

    card.SetConfigurationFile("SCF-BYTES");
    // A type 1 packet for this name is answered with the configured bytes under code 5001.
    const QList<ReplyChunk> reply = card.Receive(Packet(1, "ALL_R.SCF", 0, ""));
    EXPECT_EQ(Joined(reply), WriteFrame("0000", "0001", 5001, "SCF-BYTES"));
}

// Every corrupting fault must be caught by the program's parser, and its intact follow-up taken.
TEST(SimulatedCardTest, CorruptingFaultsAreWhatTheirNamesSay)
{
    const FaultKind kinds[] = {FaultKind::BadChecksum, FaultKind::WrongAddressPair,
                               FaultKind::InvalidCode, FaultKind::BadLengthDigits,
                               FaultKind::BadEndMarker};
    for (FaultKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        SimulatedCard card;
        Fault fault;
        fault.kind = kind;
        fault.thenGood = true;
        card.QueueFault(fault);
        // With thenGood set, one request yields two chunks: the corrupted frame, then an intact
        // copy.
        const QList<ReplyChunk> chunks = card.Receive(Request(50, "S1"));
        ASSERT_EQ(chunks.size(), 2);
        FrameParser parser;
        ReplyFrame frame;
        // The parser throws the bad frame away and waits for more, which shows in RejectedCount
        // rather than as an error.
        EXPECT_EQ(parser.Feed(chunks[0].bytes, frame), FrameParser::Outcome::NeedMore);
        EXPECT_EQ(parser.RejectedCount(), 1);
        EXPECT_EQ(parser.Feed(chunks[1].bytes, frame), FrameParser::Outcome::Accepted);
        EXPECT_EQ(frame.code, 5050);
    }
}

TEST(SimulatedCardTest, ShapingFaults)
{
    SimulatedCard card;
    const QByteArray good = WriteFrame("0000", "0001", 5050, "0");

    card.QueueFault(FaultKind::Drop);
    EXPECT_TRUE(card.Receive(Request(50, "S1"), 1).isEmpty());

    Fault split;
    split.kind = FaultKind::Split;
    split.parts = 3;
    card.QueueFault(split);
    const QList<ReplyChunk> parts = card.Receive(Request(50, "S1"), 2);
    EXPECT_EQ(parts.size(), 3);
    EXPECT_EQ(Joined(parts), good);

    card.QueueFault(FaultKind::Duplicate);
    EXPECT_EQ(Joined(card.Receive(Request(50, "S1"), 3)), good + good);

    // A late reply goes to the sender of its own request when the next request arrives.
    card.QueueFault(FaultKind::LateForPrevious);
    EXPECT_TRUE(card.Receive(Request(50, "S1"), 4).isEmpty());
    const QList<ReplyChunk> next = card.Receive(Request(50, "S0"), 5);
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next[0].peer, 4);
    EXPECT_EQ(next[1].peer, 5);

    card.QueueFault(FaultKind::FromOtherAddress);
    const QList<ReplyChunk> foreign = card.Receive(Request(50, "S1"), 6);
    ASSERT_EQ(foreign.size(), 1);
    EXPECT_EQ(foreign[0].source, ReplySource::OtherAddress);

    card.SetSilent(true);
    EXPECT_TRUE(card.Receive(Request(50, "S1")).isEmpty());
    // Counts the seven requests with code 50, including the dropped one, the S0 one and the one
    // ignored while silent.
    EXPECT_EQ(card.RequestCount(50), 7);
}

} // namespace
