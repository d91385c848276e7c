// The count of a serial line's sends and replies through a run.
#include "comm/transports/ReplyTally.h"

bool ReplyTally::Replied()
{
    ++mReplies;
    if (Owed() < 0)
        mExtra = true;
    return !mExtra;
}

void ReplyTally::GiveUpOwed()
{
    if (Owed() > 0)
        mGivenUp += Owed();
    mOwedUntilMs = 0;
}
