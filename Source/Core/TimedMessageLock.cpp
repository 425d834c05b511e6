/*
 * Waits for the message lock on the calling thread, while a second thread aborts the wait once the
 * patience has run out.
 */
#include "Core/TimedMessageLock.h"

#include <thread>

namespace OVM
{
TimedMessageLock::TimedMessageLock (std::chrono::milliseconds patience)
{
    if (lock.lockWasGained())
        return;

    juce::WaitableEvent answered;

    std::thread watchdog (
        [&]
        {
            if (! answered.wait ((int) patience.count()))
                lock.abort();
        });

    lock.tryEnter();
    // Wakes the watchdog at once; otherwise join() would last the whole patience.
    answered.signal();
    watchdog.join();
}
} // namespace OVM
