// Request frames, byte for byte: golden frames worked out by hand, the body makers, and the
// limits of the four-digit length field.
#include "comm/frames/BinaryProtocol.h"
#include "comm/frames/ControlCardProtocol.h"
#include "comm/frames/DisplayProtocol.h"
#include "comm/frames/FileProtocol.h"
#include "core/Exception.h"
#include "core/buffers/IBuffer.h"
#include "core/settings/TDisplayInfo.h"
#include "tests/support/card/SimulatedCard.h"

#include <gtest/gtest.h>

namespace {

// Built with an explicit size so the zero bytes inside file bodies stay in; a plain literal would
// end at the first zero.
QByteArray Bytes(const char* text, int size) { return QByteArray(text, size); }

TEST(ProtocolBaseTest, GoldenFrames)
{
    TDisplayInfo on;
    on.SetOpenScreen(true);
    // Code 50 with the screen marked open gives the two-byte body "S1", so the length field reads
    // 0002.
    DisplayProtocol screenOn(50, &on);
    screenOn.MakeSwitchBody();

    // An empty body still makes a 24-byte frame: 19 header bytes with length 0000, then the
    // five-byte trailer.
    ControlCardProtocol empty(20);
    empty.SetBody(QString());

    // A file body is a 16-byte zero-padded name, a 4-byte offset, then the data: with no data it
    // is 20 bytes, so the frame is 44.
    FileProtocol request(1, 0, QByteArray(), QStringLiteral("ALL_R.SCF"));
    // Offset 109 (0x6D) makes the byte sum end in 0x00: the checksum keeps both digits.
    FileProtocol lowSum(0, 109, QByteArray(), QStringLiteral("ALL.SCF"));
    // The offset goes low byte first, 04 03 02 01, and the two data bytes raise the length to
    // 0022.
    FileProtocol withData(4, 0x01020304, QByteArray("ab"), QStringLiteral("P1.PCF"));

    // Colony frames carry the two address fields as 0000 then 0001, where the others carry 0001
    // then 0000; the body is P, the password and a comma.
    ColonyProtocol login(84);
    login.MakeLoginBody(QStringLiteral("colony"));

    struct Case
    {
        const char* name;
        ProtocolBase& protocol;
        QByteArray expected;
    };
    // Each frame is QBB, two four-digit address fields, the four-digit code, the four-digit body
    // length, the body, then QBE and two hex checksum digits.
    Case cases[] = {
        {"screen on", screenOn, "QBB0001000000500002S1QBE39"},
        {"empty body", empty, "QBB0001000000200000QBEB0"},
        {"file request without data", request,
         Bytes("QBB0001000000010020ALL_R.SCF\0\0\0\0\0\0\0\0\0\0\0QBE45", 44)},
        {"checksum below 0x10", lowSum,
         Bytes("QBB0001000000000020ALL.SCF\0\0\0\0\0\0\0\0\0\x6D\0\0\0QBE00", 44)},
        {"file packet with data", withData,
         Bytes("QBB0001000000040022P1.PCF\0\0\0\0\0\0\0\0\0\0\x04\x03\x02\x01" "abQBE0B", 46)},
        {"colony login", login, "QBB0000000100840008Pcolony,QBED2"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<IBuffer> frame = c.protocol.Build();
        // Position is where Build stopped writing, so it equals the frame's length.
        EXPECT_EQ(frame->Position(), c.expected.size());
        EXPECT_FALSE(frame->BigEndian());
        EXPECT_EQ(frame->BytesAt(0, frame->Position()), c.expected);
    }
}

TEST(ProtocolBaseTest, BodyMakers)
{
    TDisplayInfo display;
    display.SetAutoBright(true);
    display.SetBrightValue(9);
    // 2014-03-05 is a Wednesday, so the weekday digit is 3; no field is zero-padded.
    display.SetTiming(QDateTime(QDate(2014, 3, 5), QTime(9, 5, 7)));

    struct Case
    {
        const char* name;
        void (DisplayProtocol::*maker)();
        const char* body;
    };
    const Case cases[] = {
        {"switch off", &DisplayProtocol::MakeSwitchBody, "S0"},
        {"brightness", &DisplayProtocol::MakeBrightnessBody, "l1,L9,"},
        {"date and time", &DisplayProtocol::MakeDateTimeBody, "D2014-3-5-3,T9:5:7,"},
        {"query", &DisplayProtocol::MakeQueryBody, "D,T,S,l,L,N,F,"},
        {"save", &DisplayProtocol::MakeSaveBody, "SAVE_DISPLAY_PARA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh protocol for each case, so no body from an earlier maker can show through.
        DisplayProtocol protocol(50, &display);
        (protocol.*c.maker)();
        EXPECT_EQ(protocol.Body(), QString::fromLatin1(c.body));
    }

    DisplayProtocol timer(50, &display);
    timer.MakeTimingBody();
    EXPECT_EQ(timer.Body(), display.GetScreenTimerText());

    // January gives month 1, Sunday weekday 0, midnight "0:0:0".
    EXPECT_EQ(DisplayProtocol::DateTimeText(QDateTime(QDate(2014, 1, 5), QTime(0, 0, 0))),
              QStringLiteral("D2014-1-5-0,T0:0:0,"));

    // Each maker replaces the body rather than adding to it, so each check sees only the newest
    // body.
    ControlCardProtocol card(54);
    card.MakeQueryBody();
    EXPECT_EQ(card.Body(), QStringLiteral("P,V,D,d,w,b,T,I,i,S,W,H,c,g,"));
    card.MakeGprsQueryBody();
    EXPECT_EQ(card.Body(), QStringLiteral("P,W,H,B,t,A,D,"));
    card.MakeClearBody();
    EXPECT_EQ(card.Body(), QStringLiteral("CLEAR_CONTENT"));
    card.MakeSaveBody();
    EXPECT_EQ(card.Body(), QStringLiteral("SAVE_CONTENT"));
}

// Every body the makers produce must pass the simulated card's strict checks.
TEST(ProtocolBaseTest, FramesPassTheCardsChecks)
{
    TDisplayInfo display;
    // The last second of a year gives two-digit month, day, hour, minute and second, the widest
    // date-time body.
    display.SetTiming(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    std::vector<std::unique_ptr<ProtocolBase>> frames;
    using Maker = void (DisplayProtocol::*)();
    for (Maker maker : {&DisplayProtocol::MakeSwitchBody, &DisplayProtocol::MakeTimingBody,
                        &DisplayProtocol::MakeDateTimeBody, &DisplayProtocol::MakeBrightnessBody}) {
        auto protocol = std::make_unique<DisplayProtocol>(50, &display);
        ((*protocol).*maker)();
        frames.push_back(std::move(protocol));
    }
    auto query = std::make_unique<DisplayProtocol>(51, &display);
    query->MakeQueryBody();
    frames.push_back(std::move(query));
    auto clear = std::make_unique<ControlCardProtocol>(20);
    clear->MakeClearBody();
    frames.push_back(std::move(clear));
    auto cards = std::make_unique<ColonyProtocol>(82);
    cards->MakeCardListBody(QStringLiteral("colony"));
    frames.push_back(std::move(cards));
    // 468 data bytes, the 20-byte file header and 24 framing bytes make exactly 512.
    frames.push_back(std::make_unique<FileProtocol>(4, 0, QByteArray(468, 'x'), QStringLiteral("A.ACF")));

    simcard::SimulatedCard card;
    for (const auto& frame : frames)
        card.Receive(frame->BuildBytes());
    // Each frame must arrive as exactly one request.
    EXPECT_EQ(card.RequestCount(), int(frames.size()));
    EXPECT_TRUE(card.Problems().isEmpty()) << card.Problems().join(u'\n').toStdString();
}

TEST(ProtocolBaseTest, TextBodiesAreCountedInBytes)
{
    ColonyProtocol login(84);
    // Each character takes three bytes, so the body P, six bytes and a comma is 8 bytes while
    // holding 4 characters.
    login.MakeLoginBody(QStringLiteral("密码")); // two characters, six bytes in UTF-8
    const QByteArray frame = login.BuildBytes();
    EXPECT_EQ(login.BodyLength(), 8);
    // Offset 15 is the length field, after QBB and the three four-digit fields.
    EXPECT_EQ(frame.mid(15, 4), "0008");
    EXPECT_EQ(frame.size(), 8 + 24);
    EXPECT_EQ(frame.mid(19, 8), QStringLiteral("P密码,").toUtf8());
}

TEST(ProtocolBaseTest, LengthFieldLimits)
{
    // 9999 is the largest number four decimal digits hold, so this is the longest frame that
    // builds.
    BinaryProtocol largest(4, QByteArray(9999, '\x5A'));
    const QByteArray frame = largest.BuildBytes();
    EXPECT_EQ(frame.size(), 9999 + 24);
    EXPECT_EQ(frame.mid(15, 4), "9999");

    // The length is only checked at Build, not when the protocol is made.
    BinaryProtocol tooLong(4, QByteArray(10000, '\x5A'));
    EXPECT_THROW(tooLong.Build(), Exception);
    // 9980 data bytes plus the 20-byte file header make a 10000-byte body.
    FileProtocol packetTooLong(4, 0, QByteArray(9980, 'x'), QStringLiteral("A.ACF"));
    EXPECT_THROW(packetTooLong.Build(), Exception);
    ControlCardProtocol textTooLong(54);
    // 5000 characters would fit, but the limit counts bytes.
    textTooLong.SetBody(QString(5000, QChar(u'屏'))); // 5000 characters, 15000 bytes
    EXPECT_THROW(textTooLong.Build(), Exception);

    // The name field is 16 bytes; a longer name is refused already by the constructor.
    EXPECT_THROW(FileProtocol(4, 0, QByteArray(), QStringLiteral("A_NAME_OF_17_BYTE")), Exception);
    EXPECT_NO_THROW(FileProtocol(4, 0, QByteArray(), QStringLiteral("A_NAME_OF_16_BYT")));
}

TEST(ProtocolBaseTest, FilePacketReadsBack)
{
    FileProtocol packet(4, 936, QByteArray("\x00\x01\x02", 3), QStringLiteral("P1.PCF"));
    // 16 name bytes, 4 offset bytes and 3 data bytes.
    EXPECT_EQ(packet.BodyLength(), 23);
    std::unique_ptr<IBuffer> frame = packet.Build();
    // The size cut drops the five-byte trailer and position 19 skips the header, so ReadBody sees
    // the body alone.
    frame->SetSize(19 + packet.BodyLength()); // just the body, without the trailer
    frame->SetPosition(19);
    // It starts empty, so every field checked below comes from the bytes read.
    FileProtocol readBack(4, 0, QByteArray(), QString());
    readBack.ReadBody(*frame);
    EXPECT_EQ(readBack.FileName(), QStringLiteral("P1.PCF"));
    EXPECT_EQ(readBack.Offset(), 936u);
    EXPECT_EQ(readBack.Data(), QByteArray("\x00\x01\x02", 3));
}

} // namespace
