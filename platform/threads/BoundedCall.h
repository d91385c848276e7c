// Runs work on the thread of a Qt object and waits for it, but only so long for it
// to begin: a thread that no longer serves its events (its loop has ended, or it is stuck)
// must not hang the caller for ever.
#pragma once

#include <functional>

class QObject;

class BoundedCall
{
public:
    BoundedCall() = delete;

    // Runs `work` on `context`'s thread (at once when called there). Waits up to `limitMs`
    // for it to begin; once begun it is waited for to its end, since it may use the caller's
    // stack. False when it did not begin in time: it is then never run. A thread that has
    // ended gives false at once.
    static bool Run(QObject* context, const std::function<void()>& work, int limitMs);
};
