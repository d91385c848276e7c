// The program's one source of "now": clock faces, timers, matrices and previews ask it instead of
// the system clock, so tests can pin the moment and get the same frames every run.
#pragma once

#include <QDateTime>

#include <functional>

class NowSource
{
public:
    NowSource() = delete;

    using Source = std::function<QDateTime()>;

    // The current local date and time: the system clock unless a test set a source. Safe to
    // call from any thread.
    static QDateTime Now();

    // Replaces the clock (an empty source brings the system clock back). Set it before any
    // worker runs; the source itself must be callable from any thread.
    static void SetSource(Source source);
    // Pins the clock at one moment.
    static void SetFixed(const QDateTime& moment);
    static void Reset() { SetSource({}); }

    // Pins the clock for one scope, then gives the system clock back.
    class FixedScope
    {
    public:
        explicit FixedScope(const QDateTime& moment) { SetFixed(moment); }
        ~FixedScope() { Reset(); }
        FixedScope(const FixedScope&) = delete;
        FixedScope& operator=(const FixedScope&) = delete;
    };
};
