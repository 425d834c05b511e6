// The message lock, for work that is worth a short wait but not a hang: a host may keep its message thread waiting
// for the very call that wants the lock. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class TimedMessageLock
{
public:
    explicit TimedMessageLock (std::chrono::milliseconds patience);

    bool lockWasGained() const { return gained; }

private:
    juce::MessageManager::Lock lock;
    bool gained = juce::MessageManager::existsAndIsLockedByCurrentThread();
};
} // namespace OVM
