// The length of one second of a link's Delay setting. A screen's Delay (and the extra seconds
// of a save) is given in seconds; the wait for one reply is that many units of this length.
// It is a real second in the program; tests shorten it so a silent card costs milliseconds.
#pragma once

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
};
