// Records and login proofs of the relay protocol.
#include "platform/gprslink/GprsRelayWire.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace GprsRelayWire {

namespace {
// HMAC-SHA256 keyed by the password over the label, the server nonce, the client nonce and the
// account, in that order. The label differs between the client's and the relay's proof, so one
// proof never equals the other for the same inputs.
QByteArray Proof(const QByteArray& label, const QByteArray& password,
                 const QByteArray& serverNonce, const QByteArray& clientNonce,
                 const QByteArray& account)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(label);
    mac.addData(serverNonce);
    mac.addData(clientNonce);
    mac.addData(account);
    return mac.result();
}
} // namespace

QByteArray Magic()
{
    return QByteArrayLiteral("DRLY");
}

// The header is one kind byte and a two-byte big-endian body length: a body of 1528 bytes gives
// the length bytes 0x05 and 0xF8.
QByteArray Record(quint8 kind, const QByteArray& body)
{
    Q_ASSERT(body.size() <= kMaxBodySize);
    QByteArray record;
    record.reserve(kHeaderSize + body.size());
    record.append(static_cast<char>(kind));
    record.append(static_cast<char>((body.size() >> 8) & 0xFF));
    record.append(static_cast<char>(body.size() & 0xFF));
    record.append(body);
    return record;
}

ParseResult TakeRecord(QByteArray& buffer, RecordView& record)
{
    if (buffer.size() < kHeaderSize)
        return ParseResult::NeedMore;
    const auto* bytes = reinterpret_cast<const uchar*>(buffer.constData());
    // A length over kMaxBodySize is refused at once as Invalid, before any wait for more bytes, so
    // a bad header cannot make the reader buffer without end. On NeedMore the buffer is left as it
    // is; only a taken record is removed from its front.
    const int length = (bytes[1] << 8) | bytes[2];
    if (length > kMaxBodySize)
        return ParseResult::Invalid;
    if (buffer.size() < kHeaderSize + length)
        return ParseResult::NeedMore;
    record.kind = bytes[0];
    record.body = buffer.mid(kHeaderSize, length);
    buffer.remove(0, kHeaderSize + length);
    return ParseResult::Taken;
}

QByteArray HelloBody(const QByteArray& nonce)
{
    return Magic() + QByteArray(1, static_cast<char>(kVersion)) + nonce;
}

bool ParseHello(const QByteArray& body, QByteArray& nonce)
{
    const QByteArray magic = Magic();
    // The body must be exactly the magic, one version byte and the nonce, so the nonce is its last
    // kNonceSize bytes.
    if (body.size() != magic.size() + 1 + kNonceSize || !body.startsWith(magic) ||
        static_cast<quint8>(body.at(magic.size())) != kVersion)
        return false;
    nonce = body.right(kNonceSize);
    return true;
}

bool IsValidAuthResult(const QByteArray& body)
{
    // An acceptance carries the relay's proof after its first byte; a refusal is that single byte
    // alone.
    return (body.size() == 1 + kProofSize && body.at(0) == kAccepted) ||
           (body.size() == 1 && body.at(0) == kRefused);
}

QByteArray MakeNonce()
{
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    // Fills the nonce from the system's random source, 32 bits at a time.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(nonce.data()),
                                         reinterpret_cast<quint32*>(nonce.data() + kNonceSize));
    return nonce;
}

QByteArray ClientProof(const QByteArray& password, const QByteArray& serverNonce,
                       const QByteArray& clientNonce, const QByteArray& account)
{
    return Proof(QByteArrayLiteral("DRLY-AUTH-1"), password, serverNonce, clientNonce, account);
}

QByteArray RelayProof(const QByteArray& password, const QByteArray& serverNonce,
                      const QByteArray& clientNonce, const QByteArray& account)
{
    return Proof(QByteArrayLiteral("DRLY-RELAY-1"), password, serverNonce, clientNonce, account);
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is compared whatever the first difference, so the time taken does not depend on
    // where the proofs differ.
    uchar difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<uchar>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace GprsRelayWire
