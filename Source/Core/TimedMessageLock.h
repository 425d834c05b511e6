// The message lock, for work that is worth a short wait but not a hang: a host may keep its message thread waiting
// for the very call that wants the lock. Any thread but the audio thread.
#pragma once

#include "Core/MessageLock.h"

namespace OVM
{
class TimedMessageLock
{
public:
    explicit TimedMessageLock (std::chrono::milliseconds patience);

    bool lockWasGained() const { return lock.lockWasGained(); }

private:
    MessageLock lock { std::defer_lock };
};
} // namespace OVM
