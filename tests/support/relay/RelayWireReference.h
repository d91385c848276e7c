// The relay protocol as docs/gprs-relay-protocol.md writes it, coded apart from the program's
// own wire code (OpenSSL's HMAC instead of Qt's, its own framing and message layout), so the
// fake relay that speaks it and the known-answer tests catch a fault the program's two sides
// would share.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace relayref {

constexpr quint8 kHello = 0x01;
constexpr quint8 kAuth = 0x02;
constexpr quint8 kAuthResult = 0x03;
constexpr quint8 kMessage = 0x10;
constexpr int kMaxBody = 4096;
constexpr int kNonceSize = 32;
constexpr int kProofSize = 32;
constexpr int kMessageSize = 1528;
constexpr int kMaxPayload = 1492;
constexpr quint8 kTypeData = 0;
constexpr quint8 kTypeStatus = 4;

// kind, body length (big-endian), body.
QByteArray Record(quint8 kind, const QByteArray& body);
enum class Take { Record, NeedMore, Invalid };
// The first whole record of `buffer`, taken off its front.
Take TakeRecord(QByteArray& buffer, quint8& kind, QByteArray& body);

// "DRLY", version 1, the relay's nonce.
QByteArray HelloBody(const QByteArray& relayNonce);
// HMAC-SHA256 keyed with the password's UTF-8 bytes over label ‖ relay nonce ‖ client nonce ‖
// account, the label "DRLY-AUTH-1" for the client's proof and "DRLY-RELAY-1" for the relay's.
QByteArray ClientProof(const QString& password, const QByteArray& relayNonce,
                       const QByteArray& clientNonce, const QByteArray& account);
QByteArray RelayProof(const QString& password, const QByteArray& relayNonce,
                      const QByteArray& clientNonce, const QByteArray& account);
bool SameBytes(const QByteArray& a, const QByteArray& b);
QByteArray RandomNonce();

struct Message
{
    QString deviceId;
    quint8 type = kTypeData;
    QByteArray payload;
};
// 1528 bytes: device id (32, NUL padded), type, 0, payload length (16-bit little-endian), the
// payload padded with zeros to 1492.
QByteArray PackMessage(const Message& message);
QByteArray DataMessage(const QString& deviceId, const QByteArray& frame);
QByteArray StatusMessage(const QString& deviceId, quint8 status);
// Nothing when the message is not 1528 bytes or its payload length is above 1492.
std::optional<Message> UnpackMessage(const QByteArray& bytes);

} // namespace relayref
