#include "Core/TimedMessageLock.h"

#include <thread>

namespace OVM
{
TimedMessageLock::TimedMessageLock (std::chrono::milliseconds patience)
{
    if (gained)
        return;

    juce::WaitableEvent answered;

    std::thread watchdog (
        [&]
        {
            if (! answered.wait ((int) patience.count()))
                lock.abort();
        });

    gained = lock.tryEnter();
    answered.signal();
    watchdog.join();
}
} // namespace OVM
