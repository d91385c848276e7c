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

void FrameParser::Accept(qint64 start, bool enclosing)
{
    // A frame that began earlier and is still waiting for bytes, or that these bytes completed
    // around the reply, had a damaged length field: the good frame inside or behind it wins.
    if (enclosing || (!mWaiting.empty() && mWaiting.begin()->first < start))
        Reject(QStringLiteral("damaged frame before a complete reply"));
    DropBuffer(); // bytes that followed the frame go with it
}

FrameParser::Outcome FrameParser::Feed(const QByteArray& bytes, ReplyFrame& frame)
{
    mBuffer.append(bytes);
    const qint64 end = StreamEnd();

    // Frames these bytes completed. They are weighed once the new bytes have been searched:
    // a frame whose damaged length happens to end where a later frame ends would otherwise be
    // taken whole, and the awaited reply inside it with it.
    const qint64 firstWaiting = mWaiting.empty() ? -1 : mWaiting.begin()->first;
    std::vector<std::pair<qint64, qint64>> completed; // start, end
    while (!mWaitingByEnd.empty() && mWaitingByEnd.begin()->first <= end) {
        completed.emplace_back(mWaitingByEnd.begin()->second, mWaitingByEnd.begin()->first);
        mWaiting.erase(mWaitingByEnd.begin()->second);
        mWaitingByEnd.erase(mWaitingByEnd.begin());
    }

    struct Candidate
    {
        qint64 start = 0;
        qint64 end = 0;
        ReplyFrame frame;
    };
    std::vector<Candidate> good;

    // Frame starts not looked at yet, up to the end of the first good frame among them (a
    // good frame may start inside it).
    for (;;) {
        const qsizetype at = mBuffer.indexOf(kStart, qsizetype(mScanFrom - mBase));
        if (!good.empty() && (at < 0 || mBase + at >= good.front().end))
            break;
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
        Candidate found;
        const Check check = CheckAt(start, found.frame, reason, frameEnd, code);
        if (check == Check::Valid) {
            found.start = start;
            found.end = start + FrameFormat::kOverhead + found.frame.body.size();
            good.push_back(std::move(found));
            continue;
        }
        if (check == Check::Invalid) {
            if (good.empty() && mWaiting.empty() && completed.empty())
                Reject(reason, code);
        } else {
            mWaiting.emplace(start, frameEnd);
            mWaitingByEnd.emplace(frameEnd, start);
        }
    }

    std::sort(completed.begin(), completed.end());
    for (const auto& entry : completed) {
        const qint64 start = entry.first;
        QString reason;
        qint64 frameEnd = 0;
        int code = -1;
        Candidate candidate;
        if (CheckAt(start, candidate.frame, reason, frameEnd, code) == Check::Valid) {
            candidate.start = start;
            candidate.end = start + FrameFormat::kOverhead + candidate.frame.body.size();
            good.push_back(std::move(candidate));
        } else if (start == firstWaiting) {
            // Only the frame that was first in the buffer counts as dropped: the others
            // began inside it.
            Reject(reason, code);
        }
    }

    // Of the good frames, the first that holds no other: a frame that another begins inside
    // is the damaged one, its length reaching over the frame that is really there.
    const Candidate* pick = nullptr;
    for (const Candidate& c : good) {
        const bool holdsAnother = std::any_of(good.begin(), good.end(), [&](const Candidate& o) {
            return o.start > c.start && o.start < c.end;
        });
        if (!holdsAnother && (!pick || c.start < pick->start))
            pick = &c;
    }
    if (pick) {
        const qint64 start = pick->start;
        frame = pick->frame;
        const bool enclosed =
            std::any_of(completed.begin(), completed.end(), [start](const auto& other) {
                return other.first < start && other.second > start;
            });
        Accept(start, enclosed);
        return Outcome::Accepted;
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
