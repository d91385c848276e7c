// The length of a Delay second.
#include "comm/transports/LinkTiming.h"

#include <QElapsedTimer>

#include <atomic>

namespace {

// Atomic so a test may change the unit or move the clock while waits on other threads read them.
std::atomic<int> gDelayUnitMs{LinkTiming::kSecondMs};
std::atomic<qint64> gClockOffsetMs{0};

const QElapsedTimer& SteadyClock()
{
    // The lambda runs once, at the first call, so the steady clock counts from its first use.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

} // namespace

int LinkTiming::DelayUnitMs()
{
    return gDelayUnitMs.load();
}

void LinkTiming::SetDelayUnitMs(int milliseconds)
{
    gDelayUnitMs.store(milliseconds > 0 ? milliseconds : kSecondMs);
}

int LinkTiming::TimeoutMs(int delaySeconds)
{
    const long long ms = static_cast<long long>(delaySeconds) * gDelayUnitMs.load();
    // Clamped to the int range: a Delay of 3,000,000 at 1000 ms gives 3,000,000,000, which becomes
    // 2,147,483,647.
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}

qint64 LinkTiming::NowMs()
{
    return SteadyClock().elapsed() + gClockOffsetMs.load();
}

void LinkTiming::AdvanceClockMs(qint64 milliseconds)
{
    gClockOffsetMs.fetch_add(milliseconds);
}

void LinkTiming::ResetClock()
{
    gClockOffsetMs.store(0);
}
