// The 1528-byte relay message, against bytes worked out by hand.
#include "comm/transports/GprsRelayMessage.h"

#include <gtest/gtest.h>

namespace {

// Turns pairs of hex digits into bytes, so that expected headers read field by field.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST(GprsRelayMessageTest, PacksTheLayoutByteForByte)
{
    // "AB", data, payload "QBB": id bytes then NULs to 32, type, 0, length 3 little-endian.
    QByteArray expected = Hex("4142") + QByteArray(30, '\0') + Hex("00" "00" "0300") +
                          QByteArrayLiteral("QBB");
    // 39 bytes are filled (2 + 30 + 4 + 3); zeros pad the rest up to kSize, 1528.
    expected += QByteArray(GprsRelayMessage::kSize - expected.size(), '\0');
    EXPECT_EQ(GprsRelayMessage::PackData(QStringLiteral("AB"), QByteArrayLiteral("QBB")),
              expected);
}

TEST(GprsRelayMessageTest, FieldsAtTheirOffsets)
{
    struct Case
    {
        const char* what;
        QString id;
        quint8 type;
        int payloadSize;
        QByteArray lengthBytes;
    };
    // Expected lengths, low byte first: 512 = 0x0200 gives "0002", 1492 = 0x05D4 gives "D405", 24
    // = 0x18 gives "1800". The accented id is two Latin-1 bytes.
    const Case cases[] = {
        {"ten-digit id, 512-byte frame", QStringLiteral("1234567890"), 0, 512, Hex("0002")},
        {"sixteen-character id, full payload", QStringLiteral("ABCDEFGHIJKLMNOP"), 0, 1492,
         Hex("D405")},
        {"empty frame", QStringLiteral("7"), 0, 0, Hex("0000")},
        {"device status", QStringLiteral("99"), 4, 1, Hex("0100")},
        {"Latin-1 character", QStringLiteral("n\u00e9"), 0, 24, Hex("1800")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray payload;
        for (int i = 0; i < c.payloadSize; ++i)
            payload += static_cast<char>(1 + i % 251);
        const QByteArray message = GprsRelayMessage::Pack(c.id, c.type, payload);
        ASSERT_EQ(message.size(), 1528);

        // The id is written as Latin-1 bytes, then NULs up to byte 32.
        EXPECT_EQ(message.left(static_cast<int>(c.id.size())), c.id.toLatin1());
        EXPECT_EQ(message.mid(static_cast<int>(c.id.size()), 32 - static_cast<int>(c.id.size())),
                  QByteArray(32 - static_cast<int>(c.id.size()), '\0'));
        EXPECT_EQ(static_cast<quint8>(message.at(32)), c.type);
        EXPECT_EQ(message.at(33), '\0');
        EXPECT_EQ(message.mid(34, 2), c.lengthBytes);
        EXPECT_EQ(message.mid(36, c.payloadSize), payload);
        // After the payload, zeros fill the message to byte 1528 (36 + 1492).
        EXPECT_EQ(message.mid(36 + c.payloadSize), QByteArray(1492 - c.payloadSize, '\0'));

        // Unpack must give back each field that Pack wrote.
        const auto fields = GprsRelayMessage::Unpack(message);
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->deviceId, c.id);
        EXPECT_EQ(fields->type, c.type);
        EXPECT_EQ(fields->payloadLength, c.payloadSize);
        EXPECT_EQ(fields->payload, payload);
    }
}

TEST(GprsRelayMessageTest, StatusMessageCarriesTheStateInTheFirstPayloadByte)
{
    const QByteArray message =
        GprsRelayMessage::PackStatus(QStringLiteral("55"), GprsRelayMessage::kStatusOffline);
    // Bytes 32 to 36 hold type 4, a zero byte, length 1 low byte first, and the status byte 2.
    EXPECT_EQ(message.mid(32, 5), Hex("04" "00" "0100" "02"));
}

TEST(GprsRelayMessageTest, PayloadIsTheFrameThenZeros)
{
    const QByteArray payload = GprsRelayMessage::PackPayload(QByteArrayLiteral("QBE39"));
    ASSERT_EQ(payload.size(), 1492);
    EXPECT_EQ(payload.left(5), QByteArrayLiteral("QBE39"));
    EXPECT_EQ(payload.mid(5), QByteArray(1487, '\0'));
}

TEST(GprsRelayMessageTest, ReceivedIdIsReadToTheFirstNulAndAtMostSixteenBytes)
{
    QByteArray message(1528, '\0');
    // All 32 id bytes are non-NUL, yet only sixteen are read.
    message.replace(0, 32, QByteArray(32, 'Z'));
    EXPECT_EQ(GprsRelayMessage::Unpack(message)->deviceId, QString(16, QLatin1Char('Z')));
    // The NUL at index 2 ends the id at "12", although "4" follows it.
    message.replace(0, 4, QByteArrayLiteral("12\0" "4"));
    EXPECT_EQ(GprsRelayMessage::Unpack(message)->deviceId, QStringLiteral("12"));
}

TEST(GprsRelayMessageTest, RefusesMessagesThatWouldReadPastTheirEnd)
{
    QByteArray message = GprsRelayMessage::PackData(QStringLiteral("1"), QByteArray(10, 'x'));
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool valid;
    };
    QByteArray longest = message;
    longest.replace(34, 2, Hex("D405")); // 1492
    QByteArray oversized = message;
    oversized.replace(34, 2, Hex("D505")); // 1493
    QByteArray huge = message;
    huge.replace(34, 2, Hex("FFFF"));
    // Unpack accepts only exactly 1528 bytes with a length of at most 1492. One byte short, one
    // byte over and empty are all refused.
    const Case cases[] = {
        {"length 1492", longest, true},
        {"length 1493", oversized, false},
        {"length 65535", huge, false},
        {"one byte short", message.left(1527), false},
        {"one byte over", message + '\0', false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GprsRelayMessage::Unpack(c.bytes).has_value(), c.valid);
    }
}

TEST(GprsRelayMessageTest, DeviceIdsThatCannotBeSentOrMatchedAreNamed)
{
    struct Case
    {
        QString id;
        bool usable;
    };
    // At most sixteen characters, each with a Latin-1 form and none of them NUL. A received id
    // ends at its first NUL, so an id containing one could never be matched.
    const Case cases[] = {
        {QStringLiteral("1234567890"), true},
        {QString(16, QLatin1Char('9')), true},
        {QString(17, QLatin1Char('9')), false},
        {QString(40, QLatin1Char('9')), false},
        {QStringLiteral("\u7ec8\u7aef1"), false},
        {QStringLiteral("12") + QChar(0) + QStringLiteral("3"), false},
        {QStringLiteral("caf\u00e9"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(GprsRelayMessage::DeviceIdProblem(c.id).isEmpty(), c.usable);
    }
}

} // namespace
