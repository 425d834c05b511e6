// The message lock, to be used in place of juce::MessageManagerLock. Any thread but the audio thread.
//
// The framework's message thread grants a lock by setting a flag in it and then signalling its event. A thread that
// sees the flag in between can be done with the lock and destroy it before the signal, which then hits whatever lies
// on its stack. Here a granted lock stays in memory until the message thread has granted the next.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class MessageLock : private juce::Thread::Listener
{
public:
    /** Waits for the lock. Gives up only when a job is given and asked to stop. */
    explicit MessageLock (juce::ThreadPoolJob* = nullptr);

    /** Leaves the waiting to tryEnter(). */
    explicit MessageLock (std::defer_lock_t) {}

    ~MessageLock() override { lock->exit(); }

    /** Waits for the lock, unless abort() is called from another thread. */
    void tryEnter();
    void abort() { lock->abort(); }

    bool lockWasGained() const { return gained; }

private:
    void exitSignalSent() override { abort(); }

    const std::shared_ptr<juce::MessageManager::Lock> lock = std::make_shared<juce::MessageManager::Lock>();
    bool gained = juce::MessageManager::existsAndIsLockedByCurrentThread();

    JUCE_DECLARE_NON_COPYABLE (MessageLock)
};
} // namespace OVM
