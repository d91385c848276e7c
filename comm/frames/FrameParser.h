// Finds the reply frame in the bytes a transport receives. Pure: bytes in, frame out; the
// transport feeds it whatever arrives, in any chunks.
//
// A reply is accepted when it carries "0000" "0001", a known command code, four-digit code and
// length fields, the end marker and a matching checksum. Bytes in front of a frame are skipped.
// The answer is the first frame that passes these checks, as it stands: whatever its body holds,
// a frame inside it is body bytes. A frame that fails a check is dropped and the search goes on
// at the next "QBB", inside it first, so one corrupt or foreign frame never hides the good reply
// behind it. Nor does a frame whose damaged length asks for bytes that never come: a good frame
// that is complete inside or behind it is the answer without waiting for them.
//
// Each place where "QBB" starts is looked at twice at most: once its header has arrived, and,
// when the header asks for more bytes than are there, once more when they have all come. So a
// reply fed byte by byte costs in proportion to its length, however many "QBB" it holds.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <utility>

struct ReplyFrame
{
    quint16 code = 0;
    QByteArray body;
};

class FrameParser
{
public:
    enum class Outcome
    {
        NeedMore, // no acceptable frame yet: keep waiting
        Accepted, // `frame` holds the reply; the buffer is emptied
    };

    // Appends `bytes` to what is buffered and looks for the first acceptable reply.
    Outcome Feed(const QByteArray& bytes, ReplyFrame& frame);

    void Clear();
    // Bytes kept because they may still belong to a reply.
    qsizetype Buffered() const;
    // The request whose reply is awaited, by its code; -1 (the default) for any request. A
    // frame dropped although it carried a reply's address pair and that code (or it + 5000),
    // its fault lying in its length, end marker or checksum, counts as a garbled reply to it.
    void SetAwaitedCode(int requestCode) { mAwaitedCode = requestCode; }
    // Frames dropped since the last Clear, and why the last one was.
    int RejectedCount() const { return mRejected; }
    // Of them, the garbled replies to the awaited request.
    int GarbledReplyCount() const { return mGarbledReplies; }
    const QString& LastRejection() const { return mLastRejection; }
    // Frame checks made since the last Clear (the parser's work, for cost checks).
    qint64 CheckCount() const { return mChecks; }

private:
    enum class Check
    {
        Incomplete,
        Valid,
        Invalid
    };

    // Checks the frame starting at stream position `start`. Incomplete when its header has
    // not arrived, or with `end` set to the stream position its last byte needs. `code` is
    // the frame's code once its address pair and code have passed, else -1.
    Check CheckAt(qint64 start, ReplyFrame& frame, QString& reason, qint64& end, int& code) const;
    // Takes the frame at `start` as the reply; a frame that began earlier and still waits for
    // bytes is counted as dropped.
    void Accept(qint64 start);
    // `code`: the dropped frame's code when its address pair and code passed, else -1.
    void Reject(const QString& reason, int code = -1);
    void DropBuffer();
    void Compact();
    qint64 StreamEnd() const { return mBase + mBuffer.size(); }

    // Positions are counted in the stream of every byte fed since the buffer was last
    // emptied; mBuffer holds the stream from mBase on.
    QByteArray mBuffer;
    qint64 mBase = 0;
    // Where the search for the next "QBB" goes on.
    qint64 mScanFrom = 0;
    // Frames whose header passed and whose last bytes are still to come: start -> end, and the
    // same pairs ordered by end, so a feed looks only at the frames it has completed.
    std::map<qint64, qint64> mWaiting;
    std::set<std::pair<qint64, qint64>> mWaitingByEnd;
    int mRejected = 0;
    int mGarbledReplies = 0;
    int mAwaitedCode = -1;
    QString mLastRejection;
    mutable qint64 mChecks = 0;
};
