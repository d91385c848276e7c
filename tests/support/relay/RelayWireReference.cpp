// The relay protocol's records, proofs and messages, written from the protocol document.
#include "tests/support/relay/RelayWireReference.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace relayref {

namespace {

// Concatenates the label's bytes, the two nonces and the account, then MACs them with the password
// as key; if HMAC fails it returns empty, which SameBytes never matches against a 32-byte proof.
QByteArray Proof(const char* label, const QString& password, const QByteArray& relayNonce,
                 const QByteArray& clientNonce, const QByteArray& account)
{
    const QByteArray key = password.toUtf8();
    const QByteArray data = QByteArray(label) + relayNonce + clientNonce + account;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()),
              reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), mac,
              &length))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(mac), int(length));
}

} // namespace

// Example: a 1528-byte message body gets the header 0x10 0x05 0xF8, since 1528 is 0x05F8.
QByteArray Record(quint8 kind, const QByteArray& body)
{
    QByteArray record;
    record.append(char(kind));
    record.append(char((body.size() >> 8) & 0xFF));
    record.append(char(body.size() & 0xFF));
    return record + body;
}

Take TakeRecord(QByteArray& buffer, quint8& kind, QByteArray& body)
{
    // The header is checked before the body arrives, so an unknown kind, a length above 4096 or a
    // message length other than 1528 is rejected after only three bytes.
    if (buffer.size() < 3)
        return Take::NeedMore;
    const quint8 k = quint8(buffer[0]);
    const int length = (quint8(buffer[1]) << 8) | quint8(buffer[2]);
    if ((k != kHello && k != kAuth && k != kAuthResult && k != kMessage) || length > kMaxBody ||
        (k == kMessage && length != kMessageSize))
        return Take::Invalid;
    // Until the whole record is in the buffer, nothing is removed and kind and body are left
    // untouched.
    if (buffer.size() < 3 + length)
        return Take::NeedMore;
    kind = k;
    body = buffer.mid(3, length);
    buffer.remove(0, 3 + length);
    return Take::Record;
}

QByteArray HelloBody(const QByteArray& relayNonce)
{
    // 4 + 1 + 32 = 37 bytes for a 32-byte nonce.
    return QByteArray("DRLY") + char(1) + relayNonce;
}

QByteArray ClientProof(const QString& password, const QByteArray& relayNonce,
                       const QByteArray& clientNonce, const QByteArray& account)
{
    return Proof("DRLY-AUTH-1", password, relayNonce, clientNonce, account);
}

QByteArray RelayProof(const QString& password, const QByteArray& relayNonce,
                      const QByteArray& clientNonce, const QByteArray& account)
{
    return Proof("DRLY-RELAY-1", password, relayNonce, clientNonce, account);
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Sizes are compared first; CRYPTO_memcmp then takes the same time wherever the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QByteArray RandomNonce()
{
    QByteArray nonce(kNonceSize, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize);
    return nonce;
}

QByteArray PackMessage(const Message& message)
{
    // Zero-filled, so the id padding, byte 33 and the unused tail of the payload stay zero.
    QByteArray bytes(kMessageSize, '\0');
    const QByteArray id = message.deviceId.toLatin1().left(32);
    for (int i = 0; i < id.size(); ++i)
        bytes[i] = id[i];
    bytes[32] = char(message.type);
    // Longer payloads are cut to 1492 bytes; for a 300-byte payload the length 0x012C is stored as
    // 0x2C at byte 34 and 0x01 at byte 35.
    const int length = int(qMin<qsizetype>(message.payload.size(), kMaxPayload));
    bytes[34] = char(length & 0xFF);
    bytes[35] = char((length >> 8) & 0xFF);
    for (int i = 0; i < length; ++i)
        bytes[36 + i] = message.payload[i];
    return bytes;
}

QByteArray DataMessage(const QString& deviceId, const QByteArray& frame)
{
    return PackMessage({deviceId, kTypeData, frame});
}

QByteArray StatusMessage(const QString& deviceId, quint8 status)
{
    // A status message carries its status code as a one-byte payload.
    return PackMessage({deviceId, kTypeStatus, QByteArray(1, char(status))});
}

std::optional<Message> UnpackMessage(const QByteArray& bytes)
{
    if (bytes.size() != kMessageSize)
        return std::nullopt;
    const int length = quint8(bytes[34]) | (quint8(bytes[35]) << 8);
    if (length > kMaxPayload)
        return std::nullopt;
    QByteArray id = bytes.left(16);
    // The id ends at its first NUL byte, which drops the zero padding.
    const int nul = int(id.indexOf('\0'));
    if (nul >= 0)
        id.truncate(nul);
    return Message{QString::fromLatin1(id), quint8(bytes[32]), bytes.mid(36, length)};
}

} // namespace relayref
