// The waits of a draw thread (frame delay, stay pause): interruptible by a stop signal, and
// measured by a clock that tests replace so they never sleep for real.
#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <memory>

// Raised once to end a draw thread; every wait of that thread returns as soon as it is raised.
class StopSignal
{
public:
    void Raise();
    bool IsRaised() const;
    // Waits up to `ms` milliseconds of real time; returns false when the signal was raised.
    bool WaitFor(qint64 ms);

private:
    mutable QMutex mMutex;
    QWaitCondition mCondition;
    bool mRaised = false;
};

class PlayerClock
{
public:
    virtual ~PlayerClock() = default;
    // Waits `ms` milliseconds or until `stop` is raised; returns false when it was raised
    // (before or during the wait).
    virtual bool Wait(StopSignal& stop, qint64 ms) = 0;

    // The real clock, shared by every player that is given no other.
    static std::shared_ptr<PlayerClock> System();
};
