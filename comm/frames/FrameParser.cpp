// The reply frame parser.
#include "comm/frames/FrameParser.h"

#include "comm/frames/FrameFormat.h"

#include <cstring>

namespace {

const QByteArray kStart(FrameFormat::kStartMarker);

} // namespace

void FrameParser::Clear()
{
    mBuffer.clear();
    mRejected = 0;
    mLastRejection.clear();
}

FrameParser::Outcome FrameParser::Feed(const QByteArray& bytes, ReplyFrame& frame)
{
    mBuffer.append(bytes);
    for (;;) {
        const qsizetype start = mBuffer.indexOf(kStart);
        if (start < 0) {
            // Nothing can start here, except a marker cut at the end of the chunk.
            const qsizetype keep = mBuffer.endsWith("QB") ? 2 : (mBuffer.endsWith('Q') ? 1 : 0);
            mBuffer.remove(0, mBuffer.size() - keep);
            return Outcome::NeedMore;
        }
        mBuffer.remove(0, start);

        QString reason;
        switch (CheckAt(0, frame, reason)) {
        case Check::Valid:
            mBuffer.clear();
            return Outcome::Accepted;
        case Check::Invalid:
            ++mRejected;
            mLastRejection = reason;
            mBuffer.remove(0, 1); // resynchronise on the next "QBB"
            continue;
        case Check::Incomplete:
            break;
        }

        // The frame at the head is not complete. When its length field was damaged it would
        // wait for bytes that never come, so a complete good frame behind it wins.
        for (qsizetype next = mBuffer.indexOf(kStart, 1); next > 0;
             next = mBuffer.indexOf(kStart, next + 1)) {
            QString ignored;
            if (CheckAt(next, frame, ignored) == Check::Valid) {
                ++mRejected;
                mLastRejection = QStringLiteral("incomplete frame before a complete reply");
                mBuffer.clear();
                return Outcome::Accepted;
            }
        }
        return Outcome::NeedMore;
    }
}

FrameParser::Check FrameParser::CheckAt(qsizetype start, ReplyFrame& frame, QString& reason) const
{
    const qsizetype available = mBuffer.size() - start;
    if (available < FrameFormat::kOverhead)
        return Check::Incomplete;
    const char* p = mBuffer.constData() + start;

    if (std::memcmp(p + 3, FrameFormat::kCardAddress, 4) != 0 ||
        std::memcmp(p + 7, FrameFormat::kSystemAddress, 4) != 0) {
        reason = QStringLiteral("address pair %1").arg(QString::fromLatin1(p + 3, 8));
        return Check::Invalid;
    }
    int code = 0;
    if (!FrameFormat::ReadFourDigits(p + 11, code)) {
        reason = QStringLiteral("code field %1").arg(QString::fromLatin1(p + 11, 4));
        return Check::Invalid;
    }
    if (!IsValidCommandCode(code)) {
        reason = QStringLiteral("unknown code %1").arg(code);
        return Check::Invalid;
    }
    int length = 0;
    if (!FrameFormat::ReadFourDigits(p + 15, length)) {
        reason = QStringLiteral("length field %1").arg(QString::fromLatin1(p + 15, 4));
        return Check::Invalid;
    }
    if (available < qsizetype(length) + FrameFormat::kOverhead)
        return Check::Incomplete;

    const char* tail = p + FrameFormat::kHeaderLength + length;
    if (std::memcmp(tail, FrameFormat::kEndMarker, 3) != 0) {
        reason = QStringLiteral("no end marker after %1 body bytes").arg(length);
        return Check::Invalid;
    }
    char expected[2];
    FrameFormat::WriteChecksum(
        FrameFormat::Checksum(reinterpret_cast<const std::uint8_t*>(p), FrameFormat::kHeaderLength + length + 3),
        expected);
    if (tail[3] != expected[0] || tail[4] != expected[1]) {
        reason = QStringLiteral("checksum %1, expected %2")
                     .arg(QString::fromLatin1(tail + 3, 2), QString::fromLatin1(expected, 2));
        return Check::Invalid;
    }
    frame.code = quint16(code);
    frame.body = QByteArray(p + FrameFormat::kHeaderLength, length);
    return Check::Valid;
}
