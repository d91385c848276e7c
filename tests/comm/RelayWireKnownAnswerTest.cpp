// Known answers of the relay protocol, worked out from its document apart from the program:
// the login proofs (computed with Python's hmac module) and one whole message record built
// byte by byte from the tables. The program's wire code and the test relay's own codec must
// both give them.
#include "comm/transports/GprsRelayMessage.h"
#include "platform/gprslink/GprsRelayWire.h"
#include "tests/support/relay/RelayWireReference.h"

#include <gtest/gtest.h>

namespace {

QByteArray Range(int first, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i));
    return bytes;
}

} // namespace

TEST(RelayWireKnownAnswerTest, LoginProofs)
{
    const QString password = QStringLiteral(u"密码729");
    const QByteArray relayNonce = Range(0x20, 32);
    const QByteArray clientNonce = Range(0x40, 32);
    const QByteArray account("acc");
    const QByteArray client = QByteArray::fromHex(
        "a70843bd97f4c2b200045df209c5342c96b5a665c0891fde26b45cc8ed53c03c");
    const QByteArray relay = QByteArray::fromHex(
        "25c69c69957cd7d4b5b8b0b36c47b1a7890f05feb1aef10f67dea52cd196b6ec");
    EXPECT_EQ(relayref::ClientProof(password, relayNonce, clientNonce, account), client);
    EXPECT_EQ(relayref::RelayProof(password, relayNonce, clientNonce, account), relay);
    EXPECT_EQ(GprsRelayWire::ClientProof(password.toUtf8(), relayNonce, clientNonce, account),
              client);
    EXPECT_EQ(GprsRelayWire::RelayProof(password.toUtf8(), relayNonce, clientNonce, account),
              relay);
}

TEST(RelayWireKnownAnswerTest, DataMessageRecordByHand)
{
    // MESSAGE record: kind 0x10, body length 1528 = 0x05F8 big-endian, then the message: the
    // id's 11 bytes and 21 NULs, type 0, 0, payload length 3 little-endian, the frame, zeros.
    const QByteArray frame = QByteArray::fromHex("a55a01");
    QByteArray expected = QByteArray::fromHex("1005f8");
    expected += QByteArray("13800000001") + QByteArray(21, '\0');
    expected += QByteArray::fromHex("00000300");
    expected += frame + QByteArray(1492 - 3, '\0');
    ASSERT_EQ(expected.size(), 3 + 1528);

    const QString id = QStringLiteral("13800000001");
    EXPECT_EQ(relayref::Record(relayref::kMessage, relayref::DataMessage(id, frame)), expected);
    EXPECT_EQ(GprsRelayWire::Record(GprsRelayWire::kMessage, GprsRelayMessage::PackData(id, frame)),
              expected);

    // And read back by both.
    QByteArray buffer = expected;
    quint8 kind = 0;
    QByteArray body;
    ASSERT_EQ(relayref::TakeRecord(buffer, kind, body), relayref::Take::Record);
    EXPECT_TRUE(buffer.isEmpty());
    const auto message = relayref::UnpackMessage(body);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->deviceId, id);
    EXPECT_EQ(message->payload, frame);
    const auto fields = GprsRelayMessage::Unpack(body);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->deviceId, id);
}

TEST(RelayWireKnownAnswerTest, StatusMessageAndGreetingByHand)
{
    QByteArray status = QByteArray("M-77") + QByteArray(28, '\0');
    status += QByteArray::fromHex("04000100") + QByteArray(1, '\2') + QByteArray(1491, '\0');
    EXPECT_EQ(relayref::StatusMessage(QStringLiteral("M-77"), 2), status);
    EXPECT_EQ(GprsRelayMessage::PackStatus(QStringLiteral("M-77"), 2), status);

    const QByteArray nonce = Range(1, 32);
    const QByteArray hello = QByteArray::fromHex("010025") + QByteArray("DRLY") + char(1) + nonce;
    EXPECT_EQ(relayref::Record(relayref::kHello, relayref::HelloBody(nonce)), hello);
    EXPECT_EQ(GprsRelayWire::Record(GprsRelayWire::kHello, GprsRelayWire::HelloBody(nonce)), hello);
}
