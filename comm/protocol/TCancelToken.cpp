// The shared cancel of a card command.
#include "comm/protocol/TCancelToken.h"

#include "comm/protocol/ProtocolManager.h"

// Sets the flag and reaches the attached manager under the lock, so a concurrent Detach waits
// until that call has returned.
void TCancelToken::Cancel()
{
    QMutexLocker lock(&mLock);
    mCancelled = true;
    if (mManager)
        mManager->CancelCurrent();
}

bool TCancelToken::IsCancelled() const
{
    QMutexLocker lock(&mLock);
    return mCancelled;
}

void TCancelToken::Attach(ProtocolManager* manager)
{
    QMutexLocker lock(&mLock);
    mManager = manager;
    // A cancel that came before the manager was attached reaches it here at once.
    if (mManager && mCancelled)
        mManager->CancelCurrent();
}

void TCancelToken::Detach()
{
    QMutexLocker lock(&mLock);
    mManager = nullptr;
}
