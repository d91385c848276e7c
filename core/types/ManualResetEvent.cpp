// A manual-reset event whose wait keeps the calling thread's events flowing.
#include "core/types/ManualResetEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>

ManualResetEvent::ManualResetEvent(bool initialState) : mState(initialState) {}

void ManualResetEvent::Set()
{
    QMutexLocker lock(&mMutex);
    mState = true;
    mSignalled.wakeAll();
}

void ManualResetEvent::Reset()
{
    QMutexLocker lock(&mMutex);
    mState = false;
}

bool ManualResetEvent::IsSet() const
{
    QMutexLocker lock(&mMutex);
    return mState;
}

bool ManualResetEvent::WaitOne(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Deliver what has arrived for this thread (datagrams, serial data, queued calls); a
        // thread without an event dispatcher simply has nothing to deliver.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);

        QMutexLocker lock(&mMutex);
        if (mState)
            return true;
        if (timeoutMs < 0 || clock.elapsed() > timeoutMs)
            return false;
        // Sleep for one slice, waking early when another thread sets the event.
        mSignalled.wait(&mMutex, 1);
        if (mState)
            return true;
    }
}
