// A manual-reset event on which a transport waits for a card's reply. The wait keeps the
// calling thread's events flowing, so socket and serial-port notifications of that thread are
// delivered while it waits.
#pragma once

#include <QMutex>
#include <QWaitCondition>

class ManualResetEvent
{
public:
    explicit ManualResetEvent(bool initialState = false);
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    // Signals the event; any thread may call it.
    void Set();
    void Reset();
    bool IsSet() const;

    // Waits until the event is signalled, running the calling thread's pending events in slices
    // of at most a millisecond. True when signalled; false once more than `timeoutMs` have
    // passed (a negative timeout gives one round: events, then one test). The wait never resets
    // the event.
    bool WaitOne(int timeoutMs);

private:
    mutable QMutex mMutex;
    QWaitCondition mSignalled;
    bool mState;
};
