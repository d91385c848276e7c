// The simulated card's own reading and writing of frames, kept apart from the program's codec
// so that one misreading of the frame layout cannot hide on both sides of a test.
//
// Layout: "QBB", address A (4 digits), address B (4 digits), code (4 digits), body length n
// (4 digits), n body bytes, "QBE", then the low byte of the sum of every byte before it as two
// upper-case hex digits.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace simcard {

struct CardFrame
{
    QByteArray addressA;
    QByteArray addressB;
    int code = -1;
    QByteArray body;
    QByteArray raw; // the whole frame as it arrived
};

// Two upper-case hex digits of the low byte of the byte sum.
QByteArray SumText(const QByteArray& bytes);

// A whole frame from its parts; `code` and the body length are written as four digits.
QByteArray WriteFrame(const char* addressA, const char* addressB, int code,
                      const QByteArray& body);

// Splits a byte stream into frames. Every byte that is not part of a well-formed frame is
// reported, so a test can insist that the program sent nothing else.
class CardFrameReader
{
public:
    void Append(const QByteArray& bytes) { mPending.append(bytes); }

    // The next complete frame, or false when more bytes are needed. Malformed input found on
    // the way is described in `problems` and skipped.
    bool Next(CardFrame& frame, QStringList& problems);

    int PendingBytes() const { return int(mPending.size()); }

private:
    QByteArray mPending;
};

} // namespace simcard
