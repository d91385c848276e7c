// Work handed to another thread with a bounded wait.
#include "platform/threads/BoundedCall.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <memory>

namespace {

// Shared by the caller and the queued call through a shared pointer, so it outlives a caller that
// has given up. Every flag is read and written under the mutex.
struct CallState
{
    QMutex mutex;
    QWaitCondition changed;
    bool begun = false;
    bool done = false;
    bool abandoned = false;
};

} // namespace

bool BoundedCall::Run(QObject* context, const std::function<void()>& work, int limitMs)
{
    QThread* thread = context->thread();
    // On its own thread, a queued call could not run while this thread waits, so the work runs at
    // once.
    if (thread == QThread::currentThread()) {
        work();
        return true;
    }
    if (thread == nullptr || thread->isFinished())
        return false;

    auto state = std::make_shared<CallState>();
    // The queued call reaches `work` through the caller's reference, which is valid only while the
    // caller waits; an abandoned call therefore returns without touching it.
    const std::function<void()>* task = &work;
    QMetaObject::invokeMethod(
        context,
        [state, task] {
            {
                QMutexLocker lock(&state->mutex);
                if (state->abandoned)
                    return; // the caller has given up: its stack is gone
                state->begun = true;
            }
            (*task)();
            QMutexLocker lock(&state->mutex);
            state->done = true;
            state->changed.wakeAll();
        },
        Qt::QueuedConnection);

    QMutexLocker lock(&state->mutex);
    const QDeadlineTimer deadline(limitMs);
    while (!state->done) {
        if (state->begun) {
            state->changed.wait(&state->mutex);
            continue;
        }
        // The flags are checked again after a timed-out wait, because the call may have begun just
        // as the deadline passed, and then it must be waited for.
        if (!state->changed.wait(&state->mutex, deadline) && !state->begun && !state->done) {
            state->abandoned = true;
            return false;
        }
    }
    return true;
}
