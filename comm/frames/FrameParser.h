// Finds the reply frame in the bytes a transport receives. Pure: bytes in, frame out; the
// transport feeds it whatever arrives, in any chunks.
//
// A reply is accepted when it carries "0000" "0001", a known command code, four-digit code and
// length fields, the end marker and a matching checksum. Bytes in front of a frame are skipped.
// A frame that fails a check is dropped and the search goes on at the next "QBB", so one
// corrupt or foreign frame never hides the good reply behind it.
#pragma once

#include <QByteArray>
#include <QString>

struct ReplyFrame
{
    quint16 code = 0;
    QByteArray body;
};

class FrameParser
{
public:
    enum class Outcome {
        NeedMore, // no acceptable frame yet: keep waiting
        Accepted, // `frame` holds the reply; the buffer is emptied
    };

    // Appends `bytes` to what is buffered and looks for the first acceptable reply.
    Outcome Feed(const QByteArray& bytes, ReplyFrame& frame);

    void Clear();
    qsizetype Buffered() const { return mBuffer.size(); }
    // Frames dropped since the last Clear, and why the last one was.
    int RejectedCount() const { return mRejected; }
    const QString& LastRejection() const { return mLastRejection; }

private:
    enum class Check { Incomplete, Valid, Invalid };

    Check CheckAt(qsizetype start, ReplyFrame& frame, QString& reason) const;

    QByteArray mBuffer;
    int mRejected = 0;
    QString mLastRejection;
};
