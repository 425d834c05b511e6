/*
 * Tries for the message lock until it is gained or the job is to stop. Without a job nothing ends
 * the attempts but success.
 */
#include "Core/MessageLock.h"

namespace OVM
{
static std::shared_ptr<juce::MessageManager::Lock> lastGrantedLock; // guarded by the message lock

MessageLock::MessageLock (juce::ThreadPoolJob* job)
{
    if (job != nullptr)
        job->addListener (this);

    while (! gained && (job == nullptr || ! job->shouldExit()))
        tryEnter();

    if (job != nullptr)
    {
        job->removeListener (this);
        // A job that is to stop counts as having no lock, even if the last attempt succeeded.
        gained = gained && ! job->shouldExit();
    }
}

void MessageLock::tryEnter()
{
    if (! gained && lock->tryEnter())
    {
        gained = true;
        lastGrantedLock = lock;
    }
}
} // namespace OVM
