// Reading reply bodies and the packet size of a frame length.
#include "comm/frames/ProtocolHelper.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(ProtocolHelperTest, GetFieldValue)
{
    // Pieces are split on commas; a piece's first character is its tag and the rest its value.
    const QByteArray reply("PMA2,S123456789012345678,R0,");
    struct Case
    {
        char16_t tag;
        const char* expected;
    };
    // The S value comes back cut to its first 14 characters; a tag with no piece gives empty text.
    const Case cases[] = {{u'P', "MA2"}, {u'S', "12345678901234"}, {u'R', "0"}, {u'W', ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(QChar(c.tag)).toStdString());
        EXPECT_EQ(ProtocolHelper::GetFieldValue(reply, QChar(c.tag)), QString::fromLatin1(c.expected));
    }
    // Empty pieces are skipped; the first matching piece wins.
    EXPECT_EQ(ProtocolHelper::GetFieldValue(",,R1,R0,", QChar(u'R')), QStringLiteral("1"));
    EXPECT_EQ(ProtocolHelper::GetFieldValue("", QChar(u'R')), QString());
}

TEST(ProtocolHelperTest, BytesToString)
{
    EXPECT_EQ(ProtocolHelper::BytesToString("R0,"), QStringLiteral("R0,"));
    // E5 B1 8F is the three-byte UTF-8 form of this character.
    EXPECT_EQ(ProtocolHelper::BytesToString(QByteArray("\xE5\xB1\x8F", 3)), QStringLiteral("屏"));
    // Not UTF-8: read byte by byte as ASCII.
    EXPECT_EQ(ProtocolHelper::BytesToString(QByteArray("A\xFF" "B", 3)), QStringLiteral("A?B"));
    EXPECT_EQ(ProtocolHelper::BytesToString(QByteArray()), QString());
}

TEST(ProtocolHelperTest, BytesToInt)
{
    EXPECT_EQ(ProtocolHelper::BytesToInt("0"), 0);
    EXPECT_EQ(ProtocolHelper::BytesToInt("256"), 256);
    // Each of these is refused: empty text, letters, a trailing comma and a 0x prefix.
    for (const char* bad : {"", "OK", "1,", "0x1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ProtocolHelper::BytesToInt(bad), Exception);
    }
}

TEST(ProtocolHelperTest, PacketDataSize)
{
    // The data room is the frame length less 44, the 24 framing bytes and the 20-byte file header:
    // 512 gives 468, 45 gives 1.
    EXPECT_EQ(ProtocolHelper::GetPacketDataSize(512), 468);
    EXPECT_EQ(ProtocolHelper::GetPacketDataSize(45), 1);
    // 44 leaves no room for a single data byte, so it and anything smaller throw.
    for (int frameLength : {44, 0, -512}) {
        SCOPED_TRACE(frameLength);
        EXPECT_THROW(ProtocolHelper::GetPacketDataSize(frameLength), Exception);
    }
}

TEST(ProtocolHelperTest, ColonyFrameLength)
{
    EXPECT_EQ(ProtocolHelper::GetColonyFrameLength(), 512);
}

} // namespace
