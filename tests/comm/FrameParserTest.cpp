// The reply parser: what it accepts, what it drops, and that one bad frame never hides the
// good reply behind it.
#include "comm/frames/FrameFormat.h"
#include "comm/frames/FrameParser.h"
#include "tests/support/card/SimCardFrame.h"

#include <gtest/gtest.h>

namespace {

// Replies written by the simulated card's own writer, so the parser is checked against an
// independent reading of the format.
QByteArray Reply(int code, const QByteArray& body)
{
    return simcard::WriteFrame("0000", "0001", code, body);
}

QByteArray Resealed(QByteArray frame)
{
    frame.chop(2);
    return frame + simcard::SumText(frame);
}

TEST(FrameParserTest, AcceptsTheHandWorkedReply)
{
    FrameParser parser;
    ReplyFrame frame;
    ASSERT_EQ(parser.Feed("QBB00000001505000010QBEE9", frame), FrameParser::Outcome::Accepted);
    EXPECT_EQ(frame.code, 5050);
    EXPECT_EQ(frame.body, "0");
    EXPECT_EQ(parser.Buffered(), 0);
}

TEST(FrameParserTest, TableOfReplies)
{
    const QByteArray good = Reply(5020, "0");
    QByteArray badSum = good;
    badSum[badSum.size() - 1] = badSum.endsWith('0') ? '1' : '0';
    QByteArray badEnd = good;
    badEnd[badEnd.size() - 3] = 'X';
    QByteArray letterLength = good;
    letterLength.replace(15, 4, "00A1");
    QByteArray signedLength = good;
    signedLength.replace(15, 4, "+001");
    QByteArray blankCode = good;
    blankCode.replace(11, 4, " 020");

    struct Case
    {
        const char* name;
        QList<QByteArray> chunks;
        bool accepted;
        quint16 code;
        QByteArray body;
    };
    const Case cases[] = {
        {"plain reply", {good}, true, 5020, "0"},
        {"empty body", {Reply(20, "")}, true, 20, ""},
        {"stray bytes in front", {QByteArray("\x00\xFFQBQ", 5) + good}, true, 5020, "0"},
        {"split over two chunks", {good.left(10), good.mid(10)}, true, 5020, "0"},
        {"split inside the start marker", {good.left(2), good.mid(2)}, true, 5020, "0"},
        {"only 23 bytes so far", {good.left(23)}, false, 0, {}},
        {"request address order", {simcard::WriteFrame("0001", "0000", 5020, "0")}, false, 0, {}},
        {"invalid code 6", {Reply(6, "0")}, false, 0, {}},
        {"invalid code 5006", {Reply(5006, "0")}, false, 0, {}},
        {"code 5054 accepted", {Reply(5054, "PMA2,")}, true, 5054, "PMA2,"},
        {"bad end marker", {Resealed(badEnd)}, false, 0, {}},
        {"bad checksum", {badSum}, false, 0, {}},
        {"length with a letter", {Resealed(letterLength)}, false, 0, {}},
        {"length with a sign", {Resealed(signedLength)}, false, 0, {}},
        {"code with a blank", {Resealed(blankCode)}, false, 0, {}},
        {"bad checksum, then the good reply", {badSum, good}, true, 5020, "0"},
        {"foreign order, then good, one chunk",
         {simcard::WriteFrame("0001", "0000", 50, "S1") + good}, true, 5020, "0"},
        {"invalid code, then good", {Reply(6, "1"), good}, true, 5020, "0"},
        {"bad length digits, then good", {Resealed(letterLength), good}, true, 5020, "0"},
        {"frame with a too long length, then good",
         {Resealed(QByteArray(good).replace(15, 4, "0099")), good}, true, 5020, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameParser parser;
        ReplyFrame frame;
        FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
        for (const QByteArray& chunk : c.chunks) {
            ASSERT_EQ(outcome, FrameParser::Outcome::NeedMore) << "accepted too early";
            outcome = parser.Feed(chunk, frame);
        }
        EXPECT_EQ(outcome == FrameParser::Outcome::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(frame.code, c.code);
            EXPECT_EQ(frame.body, c.body);
        }
    }
}

TEST(FrameParserTest, RejectedFrameIsConsumedAndCounted)
{
    FrameParser parser;
    ReplyFrame frame;
    EXPECT_EQ(parser.Feed(Reply(6, "0"), frame), FrameParser::Outcome::NeedMore);
    EXPECT_EQ(parser.RejectedCount(), 1);
    EXPECT_FALSE(parser.LastRejection().isEmpty());
    // Nothing of the dropped frame is left that could still be taken for a frame start.
    EXPECT_LT(parser.Buffered(), FrameFormat::kOverhead);
    EXPECT_EQ(parser.Feed(Reply(5050, "0"), frame), FrameParser::Outcome::Accepted);
}

// Which dropped frames are garbled replies to the request awaited: those with a reply's address
// pair and the request's code (or it + 5000) whose fault lies in the length, end marker or
// checksum. A frame of another code, in a request's address order or with a code no card uses
// is someone else's.
TEST(FrameParserTest, ADroppedFrameIsAGarbledReplyOnlyWhenItCarriesTheAwaitedCode)
{
    const auto badSum = [](QByteArray frame) {
        frame[frame.size() - 1] = frame.endsWith('0') ? '1' : '0';
        return frame;
    };
    const auto badEnd = [](QByteArray frame) {
        frame[frame.size() - 5] = 'X';
        return Resealed(frame);
    };
    const auto letterLength = [](QByteArray frame) { return Resealed(frame.replace(15, 4, "00A1")); };
    struct Case
    {
        const char* name;
        QByteArray frame;
        int awaited;
        int garbled;
    };
    const Case cases[] = {
        {"bad checksum, reply code", badSum(Reply(5050, "0")), 50, 1},
        {"bad checksum, the request's own code", badSum(Reply(50, "0")), 50, 1},
        {"bad end marker", badEnd(Reply(5050, "0")), 50, 1},
        {"length with a letter", letterLength(Reply(5050, "0")), 50, 1},
        {"bad checksum, another request's reply", badSum(Reply(5054, "PMA2,")), 50, 0},
        {"a request's address order", simcard::WriteFrame("0001", "0000", 50, "S1"), 50, 0},
        {"a code no card uses", Reply(6, "0"), 50, 0},
        {"any request awaited", badSum(Reply(5054, "PMA2,")), -1, 1},
        {"any request awaited, request order", simcard::WriteFrame("0001", "0000", 50, "S1"), -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameParser parser;
        parser.SetAwaitedCode(c.awaited);
        ReplyFrame frame;
        EXPECT_EQ(parser.Feed(c.frame, frame), FrameParser::Outcome::NeedMore);
        EXPECT_EQ(parser.RejectedCount(), 1);
        EXPECT_EQ(parser.GarbledReplyCount(), c.garbled);
        parser.Clear();
        EXPECT_EQ(parser.GarbledReplyCount(), 0);
    }
}

// The code of a reply is not compared with the request's: the first good reply is the answer,
// 5020 included, for any request.
TEST(FrameParserTest, TheFirstGoodReplyIsTheAnswerWhateverItsCode)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> chunks;
        quint16 code;
    };
    const QByteArray other = Reply(5021, "0");
    const QByteArray own = Reply(5050, "1");
    const Case cases[] = {
        {"5020 to the screen-on", {Reply(5020, "0")}, 5020},
        {"another request's reply, then this one's, one chunk", {other + own}, 5021},
        {"another request's reply, then this one's, two chunks", {other, own}, 5021},
        {"the request's own code", {Reply(50, "0")}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameParser parser;
        parser.SetAwaitedCode(50);
        ReplyFrame frame;
        FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
        for (const QByteArray& chunk : c.chunks)
            if ((outcome = parser.Feed(chunk, frame)) == FrameParser::Outcome::Accepted)
                break;
        ASSERT_EQ(outcome, FrameParser::Outcome::Accepted);
        EXPECT_EQ(frame.code, c.code);
        EXPECT_EQ(parser.RejectedCount(), 0);
    }
}

// The first frame that passes its checks is the answer as it stands: a good frame inside its
// body is part of the body. Frames inside a frame are searched only when it fails a check.
// Streams and sums worked out by hand:
//  G = "QBB00000001505000010QBEE9": header 0000 0001, code 5050, body "0"; sum 1257 = 0x4E9.
//  R = "QBB0000000150820030" "Card" G ";" "QBE" "DC": a card list of 30 body bytes whose card
//      name is G; sum 3036 = 0xBDC.
//  B = "QBB0000000150010031" "QBE5A" G "!" "QBE" "8E": code 5001, 31 body bytes holding G
//      behind "QBE5A"; sum 2958 = 0xB8E.
//  A = "QBB0000000150040021" "xH" and B's header, its 21 body bytes: its end marker and sum
//      are the "QBE5A" at the head of B's body, and its sum over those 43 bytes is 2394 = 0x95A,
//      so A passes, by chance, and ends inside B before G starts.
TEST(FrameParserTest, TheFirstFrameThatPassesIsTheAnswerAsItStands)
{
    const QByteArray g("QBB00000001505000010QBEE9");
    const QByteArray r("QBB0000000150820030CardQBB00000001505000010QBEE9;QBEDC");
    const QByteArray rBadSum("QBB0000000150820030CardQBB00000001505000010QBEE9;QBE00");
    const QByteArray b("QBB0000000150010031QBE5AQBB00000001505000010QBEE9!QBE8E");
    const QByteArray a = QByteArray("QBB0000000150040021xH") + b;
    // A with "xI": its sum is 0x95B, and it fails.
    const QByteArray aBadSum = QByteArray("QBB0000000150040021xI") + b;
    struct Case
    {
        const char* name;
        QByteArray stream;
        QList<qsizetype> cuts; // where the stream is cut into chunks
        quint16 code;
        QByteArray body;
    };
    const Case cases[] = {
        {"a reply holding a good frame", r, {}, 5082, r.mid(19, 30)},
        {"its header first, then the rest", r, {24}, 5082, r.mid(19, 30)},
        {"cut inside the frame it holds", r, {40}, 5082, r.mid(19, 30)},
        {"the reply fails its sum: the frame inside it", rBadSum, {}, 5050, "0"},
        {"two good frames: the first", g + r, {}, 5050, "0"},
        {"a frame that passes by chance, ending inside a good frame", a, {}, 5004, a.mid(19, 21)},
        {"the same, its header first", a, {30}, 5004, a.mid(19, 21)},
        {"the same, byte by byte up to its end", a, {25, 30, 35, 40, 44}, 5004, a.mid(19, 21)},
        {"that frame fails: the good frame inside it, whole", aBadSum, {}, 5001, b.mid(19, 31)},
        {"that frame fails, its header first", aBadSum, {30}, 5001, b.mid(19, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> chunks;
        qsizetype from = 0;
        for (const qsizetype cut : c.cuts) {
            chunks << c.stream.mid(from, cut - from);
            from = cut;
        }
        chunks << c.stream.mid(from);
        FrameParser parser;
        ReplyFrame frame;
        FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
        for (const QByteArray& chunk : chunks) {
            ASSERT_EQ(outcome, FrameParser::Outcome::NeedMore) << "accepted too early";
            outcome = parser.Feed(chunk, frame);
        }
        ASSERT_EQ(outcome, FrameParser::Outcome::Accepted);
        EXPECT_EQ(frame.code, c.code);
        EXPECT_EQ(frame.body, c.body);
        EXPECT_EQ(parser.Buffered(), 0);
    }
}

// A frame whose damaged length field happens to reach exactly to the end of the reply behind
// it, with a checksum that then holds by chance (one in 256), passes its checks: it is the
// answer, in whatever chunks it comes, and the reply inside it is its body. `head` is what came
// before the reply: the frame's header and the bytes its length takes in, made so that its sum
// over all of it matches the reply's checksum digits.
QByteArray EnclosingFrameHead(const QByteArray& reply)
{
    const QByteArray inner = reply.left(reply.size() - 5); // up to the reply's own end marker
    QByteArray filler("xxxxxxx?");
    const int length = int(filler.size() + inner.size());
    QByteArray head = QByteArray("QBB000000015004") + QByteArray::number(length).rightJustified(4, '0');
    const int target = reply.right(2).toInt(nullptr, 16);
    int sum = 0;
    for (const char c : head + filler.left(filler.size() - 1) + inner + QByteArray("QBE"))
        sum += quint8(c);
    filler[filler.size() - 1] = char((target - sum) & 0xFF);
    return head + filler;
}

TEST(FrameParserTest, AFrameWhoseLengthReachesOverAReplyAndPassesIsTheAnswer)
{
    const QByteArray reply = Reply(5004, "1");
    const QByteArray head = EnclosingFrameHead(reply);
    const QByteArray body = head.mid(19) + reply.left(reply.size() - 5);
    struct Case
    {
        const char* name;
        QList<QByteArray> chunks;
    };
    const Case cases[] = {
        {"all in one chunk", {head + reply}},
        {"the damaged frame's head, then the reply", {head, reply}},
        {"the reply's header already with the head", {head + reply.left(20), reply.mid(20)}},
        {"the reply's end in a third chunk", {head, reply.left(10), reply.mid(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameParser parser;
        parser.SetAwaitedCode(4);
        ReplyFrame frame;
        FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
        for (const QByteArray& chunk : c.chunks) {
            ASSERT_EQ(outcome, FrameParser::Outcome::NeedMore) << "accepted too early";
            outcome = parser.Feed(chunk, frame);
        }
        ASSERT_EQ(outcome, FrameParser::Outcome::Accepted);
        EXPECT_EQ(frame.code, 5004);
        EXPECT_EQ(frame.body, body);
    }
}

TEST(FrameParserTest, BinaryBodyWithMarkerBytesIsKeptWhole)
{
    const QByteArray body("QBBQBE\x00\x01QBB0000", 15);
    FrameParser parser;
    ReplyFrame frame;
    ASSERT_EQ(parser.Feed(Reply(5001, body), frame), FrameParser::Outcome::Accepted);
    EXPECT_EQ(frame.body, body);
}

TEST(FrameParserTest, AReplyFedByteByByteIsCheckedOncePerFrameStart)
{
    // A crafted reply: hundreds of headers that each claim 9,999 body bytes, then the good
    // frame. Every header keeps waiting for its body while the bytes trickle in one at a time.
    const QByteArray header("QBB0000000150509999");
    constexpr int kHeaders = 500;
    QByteArray reply = header.repeated(kHeaders);
    const QByteArray good = Reply(5020, "0");
    reply += good;
    ASSERT_GT(reply.size(), 9000);

    FrameParser parser;
    ReplyFrame frame;
    FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        ASSERT_EQ(outcome, FrameParser::Outcome::NeedMore) << "accepted at byte " << i;
        outcome = parser.Feed(reply.mid(i, 1), frame);
    }
    ASSERT_EQ(outcome, FrameParser::Outcome::Accepted);
    EXPECT_EQ(frame.code, 5020);
    EXPECT_EQ(frame.body, "0");
    // Each frame start is checked once when its header is in, and never again while its body
    // is missing: the work grows with the reply, not with its square.
    EXPECT_LE(parser.CheckCount(), 2 * (kHeaders + 1));
    EXPECT_EQ(parser.RejectedCount(), 1) << "the first incomplete header, overtaken";
}

TEST(FrameParserTest, FrameCompletedLaterIsStillCheckedWhole)
{
    // A head frame that waits for its body and, behind it, one that waits too: the first to
    // be complete and valid is the reply, whatever order they complete in.
    const QByteArray first = Reply(5020, QByteArray(40, 'a'));
    const QByteArray second = Reply(5021, "0");
    struct Case
    {
        const char* name;
        QList<QByteArray> chunks;
        quint16 code;
    };
    const Case cases[] = {
        {"head completes first", {first.left(30), first.mid(30), second}, 5020},
        {"byte by byte", {}, 5020},
        {"head damaged, later good",
         {Resealed(QByteArray(first).replace(first.size() - 3, 1, "X")).left(30),
          Resealed(QByteArray(first).replace(first.size() - 3, 1, "X")).mid(30), second},
         5021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> chunks = c.chunks;
        if (chunks.isEmpty())
            for (qsizetype i = 0; i < first.size(); ++i)
                chunks << first.mid(i, 1);
        FrameParser parser;
        ReplyFrame frame;
        FrameParser::Outcome outcome = FrameParser::Outcome::NeedMore;
        for (const QByteArray& chunk : chunks)
            if (outcome == FrameParser::Outcome::NeedMore)
                outcome = parser.Feed(chunk, frame);
        ASSERT_EQ(outcome, FrameParser::Outcome::Accepted);
        EXPECT_EQ(frame.code, c.code);
        EXPECT_EQ(parser.Buffered(), 0);
    }
}

TEST(FrameParserTest, GarbageWithoutAFrameKeepsAtMostACutMarker)
{
    FrameParser parser;
    ReplyFrame frame;
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(parser.Feed("xyzQB", frame), FrameParser::Outcome::NeedMore);
    EXPECT_EQ(parser.Buffered(), 2);
    EXPECT_EQ(parser.Feed(QByteArray("B") + Reply(5020, "0").mid(3), frame),
              FrameParser::Outcome::Accepted);
}

TEST(FrameParserTest, CommandCodes)
{
    for (int code : {0, 1, 2, 3, 4, 5, 7, 9, 10, 20, 21, 50, 51, 52, 54, 80, 84, 87, 5000, 5054,
                     5087}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(IsValidCommandCode(code));
    }
    for (int code : {-1, 6, 8, 11, 53, 79, 88, 4999, 5006, 5053, 5088, 10000, 10050}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(IsValidCommandCode(code));
    }
}

} // namespace
