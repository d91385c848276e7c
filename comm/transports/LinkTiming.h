// The length of one second of a link's Delay setting. A screen's Delay (and the extra seconds
// of a save) is given in seconds; the wait for one reply is that many units of this length.
// It is a real second in the program; tests shorten it so a silent card costs milliseconds.
#pragma once

#include <QtGlobal>

class LinkTiming
{
public:
    LinkTiming() = delete;

    static constexpr int kSecondMs = 1000;

    static int DelayUnitMs();
    // Sets the length of a Delay second; 0 or less restores the real second.
    static void SetDelayUnitMs(int milliseconds);

    // The wait for one reply for a Delay of `delaySeconds`.
    static int TimeoutMs(int delaySeconds);

    // The clock that times the reply waits, in milliseconds: a steady clock.
    static qint64 NowMs();
    // For tests: moves that clock forward, so every wait in progress ends as if its time had
    // run out (a test's card does so when it leaves a request unanswered), and back to the
    // steady clock.
    static void AdvanceClockMs(qint64 milliseconds);
    static void ResetClock();
};
