/*
 * Serves the time from heldTime, or from the system clock while heldTime is 0.
 */
#include "Core/Clock.h"

namespace OVM::Clock
{
static std::atomic<int64> heldTime { 0 };

int64 now()
{
    const auto held = heldTime.load();
    return held != 0 ? held : juce::Time::currentTimeMillis();
}

int64 laterThan (int64 previous, int64 time)
{
    // Capping `previous` keeps the + 1 from overflowing. With 500 as `previous` and 400 as `time`,
    // the result is 501.
    return std::max (time, std::min (previous, std::numeric_limits<int64>::max() - 1) + 1);
}

int64 uniqueNow()
{
    static std::atomic<int64> latest { 0 };

    // A failed exchange loads the newer value into `previous`, so the next round goes beyond it.
    for (auto previous = latest.load();;)
        if (const auto next = laterThan (previous); latest.compare_exchange_weak (previous, next))
            return next;
}

void ScopedOverride::set (int64 time)
{
    heldTime = time;
}
} // namespace OVM::Clock
