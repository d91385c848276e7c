// The reply frame parser.
#include "comm/frames/FrameParser.h"

#include "comm/frames/FrameFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QByteArray kStart(FrameFormat::kStartMarker);
// Dead bytes in front of the buffer are cut off once there are this many and they are at
// least half of it, so cutting costs no more than the bytes that came in.
constexpr qsizetype kCompactBytes = 4096;

} // namespace

void FrameParser::Clear()
{
    DropBuffer();
    mRejected = 0;
    mGarbledReplies = 0;
    mLastRejection.clear();
    mChecks = 0;
}

void FrameParser::DropBuffer()
{
    mBuffer.clear();
    mBase = 0;
    mScanFrom = 0;
    mWaiting.clear();
    mWaitingByEnd.clear();
}

qsizetype FrameParser::Buffered() const
{
    const qint64 live = mWaiting.empty() ? mScanFrom : mWaiting.begin()->first;
    return qsizetype(StreamEnd() - std::min(live, StreamEnd()));
}

void FrameParser::Reject(const QString& reason, int code)
{
    ++mRejected;
    mLastRejection = reason;
    const int request = code % FrameFormat::kReplyCodeOffset;
    if (code >= 0 && (mAwaitedCode < 0 || request == mAwaitedCode))
        ++mGarbledReplies;
}

void FrameParser::Accept(qint64 start)
{
    // A frame that began earlier and still waits for bytes had a damaged length field: the good
    // frame inside or behind it is the answer.
    if (!mWaiting.empty() && mWaiting.begin()->first < start)
        Reject(QStringLiteral("damaged frame before a complete reply"));
    DropBuffer(); // bytes that followed the frame go with it
}

FrameParser::Outcome FrameParser::Feed(const QByteArray& bytes, ReplyFrame& frame)
{
    mBuffer.append(bytes);
    const qint64 end = StreamEnd();

    // The answer is the first frame, in the order the bytes came, that passes its checks, taken
    // as it stands: a good reply's body may hold bytes that make a good frame (a binary body, or
    // names other users gave), and they are part of the reply. Frames that start inside a frame
    // are looked at only while that frame fails its checks or waits for bytes.
    //
    // Frames waiting for bytes all start before the search position, so those these bytes
    // completed come first, in the order they start.
    const qint64 firstWaiting = mWaiting.empty() ? -1 : mWaiting.begin()->first;
    std::vector<qint64> completed;
    while (!mWaitingByEnd.empty() && mWaitingByEnd.begin()->first <= end) {
        completed.push_back(mWaitingByEnd.begin()->second);
        mWaiting.erase(mWaitingByEnd.begin()->second);
        mWaitingByEnd.erase(mWaitingByEnd.begin());
    }
    std::sort(completed.begin(), completed.end());
    for (const qint64 start : completed) {
        QString reason;
        qint64 frameEnd = 0;
        int code = -1;
        if (CheckAt(start, frame, reason, frameEnd, code) == Check::Valid) {
            Accept(start);
            return Outcome::Accepted;
        }
        // Only the frame that was first in the buffer counts as dropped: the others began
        // inside it.
        if (start == firstWaiting)
            Reject(reason, code);
    }

    // Frame starts not looked at yet.
    for (;;) {
        const qsizetype at = mBuffer.indexOf(kStart, qsizetype(mScanFrom - mBase));
        if (at < 0) {
            // Nothing starts before the end, except a marker cut off by the end of the chunk.
            mScanFrom = std::max(mScanFrom, end - 2);
            break;
        }
        const qint64 start = mBase + at;
        if (start + FrameFormat::kOverhead > end) {
            mScanFrom = start; // its header is not all here yet
            break;
        }
        mScanFrom = start + 1;
        QString reason;
        qint64 frameEnd = 0;
        int code = -1;
        const Check check = CheckAt(start, frame, reason, frameEnd, code);
        if (check == Check::Valid) {
            Accept(start);
            return Outcome::Accepted;
        }
        if (check == Check::Invalid) {
            if (mWaiting.empty() && completed.empty())
                Reject(reason, code);
        } else {
            mWaiting.emplace(start, frameEnd);
            mWaitingByEnd.emplace(frameEnd, start);
        }
    }
    Compact();
    return Outcome::NeedMore;
}

void FrameParser::Compact()
{
    const qint64 live = mWaiting.empty() ? mScanFrom : mWaiting.begin()->first;
    const qsizetype dead = qsizetype(std::min(live, StreamEnd()) - mBase);
    if (dead <= 0)
        return;
    if (dead == mBuffer.size() || (dead >= kCompactBytes && dead * 2 >= mBuffer.size())) {
        mBuffer.remove(0, dead);
        mBase += dead;
    }
}

FrameParser::Check FrameParser::CheckAt(qint64 start, ReplyFrame& frame, QString& reason,
                                        qint64& end, int& headerCode) const
{
    ++mChecks;
    headerCode = -1;
    const qsizetype offset = qsizetype(start - mBase);
    const qsizetype available = mBuffer.size() - offset;
    if (available < FrameFormat::kOverhead)
        return Check::Incomplete;
    const char* p = mBuffer.constData() + offset;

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
    headerCode = code;
    int length = 0;
    if (!FrameFormat::ReadFourDigits(p + 15, length)) {
        reason = QStringLiteral("length field %1").arg(QString::fromLatin1(p + 15, 4));
        return Check::Invalid;
    }
    if (available < qsizetype(length) + FrameFormat::kOverhead) {
        end = start + length + FrameFormat::kOverhead;
        return Check::Incomplete;
    }

    const char* tail = p + FrameFormat::kHeaderLength + length;
    if (std::memcmp(tail, FrameFormat::kEndMarker, 3) != 0) {
        reason = QStringLiteral("no end marker after %1 body bytes").arg(length);
        return Check::Invalid;
    }
    char expected[2];
    FrameFormat::WriteChecksum(FrameFormat::Checksum(reinterpret_cast<const std::uint8_t*>(p),
                                                     FrameFormat::kHeaderLength + length + 3),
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
