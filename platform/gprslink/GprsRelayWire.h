// The records of the relay protocol (docs/gprs-relay-protocol.md), shared by the client and by
// anything that speaks for a relay: framing, the greeting, and the login proofs.
#pragma once

#include <QByteArray>

namespace GprsRelayWire {

// Record kinds.
constexpr quint8 kHello = 0x01;      // relay -> client, first record: magic, version, nonce
constexpr quint8 kAuth = 0x02;       // client -> relay: client nonce, proof, account
constexpr quint8 kAuthResult = 0x03; // relay -> client: status, then the relay's proof
constexpr quint8 kMessage = 0x10;    // both ways: one relay message

// A record is its kind (1 byte), its body length (2 bytes, big-endian), then the body.
constexpr int kHeaderSize = 3;
constexpr int kMaxBodySize = 4096;

constexpr quint8 kVersion = 1;
constexpr int kNonceSize = 32;
constexpr int kProofSize = 32; // HMAC-SHA256
constexpr int kMaxAccountSize = 255;
constexpr char kAccepted = 0;
constexpr char kRefused = 1;

QByteArray Magic(); // "DRLY"

QByteArray Record(quint8 kind, const QByteArray& body);

struct RecordView
{
    quint8 kind = 0;
    QByteArray body;
};
enum class ParseResult { Taken, NeedMore, Invalid };
// Takes the first whole record off the front of `buffer`.
ParseResult TakeRecord(QByteArray& buffer, RecordView& record);

QByteArray HelloBody(const QByteArray& nonce);
bool ParseHello(const QByteArray& body, QByteArray& nonce);
// Status kAccepted with the relay's proof, or kRefused alone.
bool IsValidAuthResult(const QByteArray& body);

// 32 bytes from the system's cryptographic random source.
QByteArray MakeNonce();

// HMAC-SHA256 keyed with the password (UTF-8) over a label, both nonces and the account; the
// label differs by direction so one side's proof can never be replayed as the other's.
QByteArray ClientProof(const QByteArray& password, const QByteArray& serverNonce,
                       const QByteArray& clientNonce, const QByteArray& account);
QByteArray RelayProof(const QByteArray& password, const QByteArray& serverNonce,
                      const QByteArray& clientNonce, const QByteArray& account);

// Comparison in time independent of where the bytes first differ.
bool SameBytes(const QByteArray& a, const QByteArray& b);

} // namespace GprsRelayWire
