// The message lock, for background jobs that want it many times a second. Any thread but the audio thread.
//
// On Linux a host lends us its interface thread and gets it back only when our message queue is empty. Each request
// for the lock is a message, so jobs that ask all at once can keep that queue filled and freeze the host. Here they
// take turns, with a rest after each.
#pragma once

#include "Core/MessageLock.h"

namespace OVM
{
class JobMessageLock
{
public:
    /** Gives up when the job is asked to stop. Without a job it is the plain lock. */
    explicit JobMessageLock (juce::ThreadPoolJob*);
    ~JobMessageLock();

    bool lockWasGained() const { return lock.has_value() && lock->lockWasGained(); }

private:
    std::optional<std::chrono::steady_clock::time_point> turnStart;
    std::optional<MessageLock> lock;
};
} // namespace OVM
