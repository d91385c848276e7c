// Decoding of outside text: BOMs, UTF-8 and the legacy Chinese code page.
#include "platform/text/TextDecoder.h"

#include <gtest/gtest.h>

TEST(TextDecoderTest, DecodesByBomThenUtf8ThenLegacy)
{
    const QString chinese = QString::fromUtf8("无效图片");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"utf-8 with bom", QByteArray("\xEF\xBB\xBF") + chinese.toUtf8(), chinese},
        {"plain utf-8", chinese.toUtf8(), chinese},
        {"gbk", QByteArray("\xCE\xDE\xD0\xA7\xCD\xBC\xC6\xAC"), chinese},
        {"ascii", QByteArray("abc"), QStringLiteral("abc")},
        {"utf-16le with bom", QByteArray("\xFF\xFE" "a\0b\0", 6), QStringLiteral("ab")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextDecoder::DecodeAuto(c.bytes), c.expected);
    }
}

TEST(TextDecoderTest, LegacyRoundTripAndUnencodableCharacters)
{
    const QString text = QString::fromUtf8("节目1");
    EXPECT_EQ(TextDecoder::DecodeLegacy(TextDecoder::EncodeLegacy(text)), text);
    // A character outside the code page becomes one '?'.
    EXPECT_EQ(TextDecoder::EncodeLegacy(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b"));
    // After a refused character the next ones encode again.
    const QByteArray mixed = TextDecoder::EncodeLegacy(QString::fromUtf8("\U0001F600节\u0E01目"));
    EXPECT_EQ(TextDecoder::DecodeLegacy(mixed), QString::fromUtf8("?节?目"));
}
