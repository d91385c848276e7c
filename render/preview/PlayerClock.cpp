// Interruptible waits on the real clock.
#include "render/preview/PlayerClock.h"

#include <QDeadlineTimer>

void StopSignal::Raise()
{
    QMutexLocker lock(&mMutex);
    mRaised = true;
    mCondition.wakeAll();
}

bool StopSignal::IsRaised() const
{
    QMutexLocker lock(&mMutex);
    return mRaised;
}

bool StopSignal::WaitFor(qint64 ms)
{
    // A zero or negative wait is an expired deadline, so the call only reports whether the signal
    // was raised.
    QDeadlineTimer deadline(ms > 0 ? ms : 0);
    QMutexLocker lock(&mMutex);
    // The flag is tested under the mutex, so a Raise between the test and the wait is not missed,
    // and the loop also absorbs spurious wakeups.
    while (!mRaised && !deadline.hasExpired())
        mCondition.wait(&mMutex, deadline);
    return !mRaised;
}

namespace {

class SystemPlayerClock final : public PlayerClock
{
public:
    bool Wait(StopSignal& stop, qint64 ms) override { return stop.WaitFor(ms); }
};

} // namespace

std::shared_ptr<PlayerClock> PlayerClock::System()
{
    // Built once on the first call, and every later call returns the same instance.
    static const std::shared_ptr<PlayerClock> clock = std::make_shared<SystemPlayerClock>();
    return clock;
}
