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
    mPassedOver = 0;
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

bool FrameParser::AnswersOtherRequest(const ReplyFrame& frame) const
{
    if (!mPassOverOtherReplies || mAwaitedCode < 0)
        return false;
    return frame.code % FrameFormat::kReplyCodeOffset != mAwaitedCode;
}

void FrameParser::Accept(qint64 start)
{
    // A frame that began earlier and is still waiting for bytes had a damaged length field:
    // it would wait for bytes that never come, so the complete good frame behind it wins.
    if (!mWaiting.empty() && mWaiting.begin()->first < start)
        Reject(QStringLiteral("incomplete frame before a complete reply"));
    DropBuffer(); // bytes that followed the frame go with it
}

FrameParser::Outcome FrameParser::Feed(const QByteArray& bytes, ReplyFrame& frame)
{
    mBuffer.append(bytes);
    const qint64 end = StreamEnd();

    // Frames these bytes completed, in the order they start.
    std::vector<qint64> completed;
    while (!mWaitingByEnd.empty() && mWaitingByEnd.begin()->first <= end) {
        completed.push_back(mWaitingByEnd.begin()->second);
        mWaitingByEnd.erase(mWaitingByEnd.begin());
    }
    std::sort(completed.begin(), completed.end());
    for (const qint64 start : completed) {
        const bool head = mWaiting.begin()->first == start;
        mWaiting.erase(start);
        QString reason;
        qint64 frameEnd = 0;
        int code = -1;
        if (CheckAt(start, frame, reason, frameEnd, code) == Check::Valid) {
            if (!AnswersOtherRequest(frame)) {
                Accept(start);
                return Outcome::Accepted;
            }
            ++mPassedOver;
            mScanFrom = std::max(mScanFrom, start + FrameFormat::kOverhead + frame.body.size());
            continue;
        }
        if (head)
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
        switch (CheckAt(start, frame, reason, frameEnd, code)) {
        case Check::Valid:
            if (!AnswersOtherRequest(frame)) {
                Accept(start);
                return Outcome::Accepted;
            }
            ++mPassedOver;
            mScanFrom = start + FrameFormat::kOverhead + frame.body.size();
            break;
        case Check::Invalid:
            if (mWaiting.empty())
                Reject(reason, code);
            break;
        case Check::Incomplete:
            mWaiting.emplace(start, frameEnd);
            mWaitingByEnd.emplace(frameEnd, start);
            break;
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
