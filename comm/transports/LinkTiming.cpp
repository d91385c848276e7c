// The length of a Delay second.
#include "comm/transports/LinkTiming.h"

#include <atomic>

namespace {

std::atomic<int> gDelayUnitMs{LinkTiming::kSecondMs};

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
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}
