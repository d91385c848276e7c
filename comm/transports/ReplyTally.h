// What one serial line has been asked and has answered during a run (a content download, a
// file's packets). Nothing on a serial line names the request a reply belongs to, so the
// replies are matched to the frames by counting: a card answers each send at most once.
//
// An exchange that had to send its frame again may still be owed the answer to one of its
// sends (the one it took may have been the answer to an earlier send): that answer is awaited,
// and dropped, before the next frame leaves, or given up once it is well past due. A good reply
// beyond the sends still open to an answer means the card answered more often than it was
// asked: from there its answers cannot be matched to the frames.
#pragma once

#include "comm/frames/FrameParser.h"

#include <QtGlobal>

class ReplyTally
{
public:
    // A frame left.
    void Sent() { ++mSends; }
    // A reply came (a good one, or a garbled answer that made its frame go again). False, and
    // Extra() from then on, when it is one more than the sends still open to an answer.
    bool Replied();
    // Sends whose answer may still come.
    int Owed() const { return mSends - mGivenUp - mReplies; }
    // The owed answers are taken as never coming; one that comes after all is an extra reply.
    void GiveUpOwed();
    // When the owed answers are given up, by the link clock (LinkTiming::NowMs).
    qint64 OwedUntilMs() const { return mOwedUntilMs; }
    void SetOwedUntilMs(qint64 atMs) { mOwedUntilMs = atMs; }
    bool Extra() const { return mExtra; }

    int Sends() const { return mSends; }
    int Replies() const { return mReplies; }

    // Finds every frame in the line's bytes, across the exchanges of the run: a reply split
    // between two exchanges is still counted.
    FrameParser& Parser() { return mParser; }

private:
    int mSends = 0;
    int mReplies = 0;
    int mGivenUp = 0;
    qint64 mOwedUntilMs = 0;
    bool mExtra = false;
    FrameParser mParser;
};
