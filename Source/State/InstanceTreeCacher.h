// Keeps a mirror of one instance's node, so that a host can save it without waiting for the message thread.
// getCopyOfCache() and getInstanceID() are for any thread; the rest for the message thread or a holder of its lock.
#pragma once

#include "State/InstanceDVT.h"

namespace OVM
{
class InstanceTreeCacher
{
public:
    /** Pauses an instance's mirror for a bulk rewrite, which one deep copy follows far faster than single changes. */
    class ScopedPauser
    {
    public:
        explicit ScopedPauser (int64 instanceID);
        ~ScopedPauser();

    private:
        std::shared_ptr<InstanceTreeCacher> cacher;

        JUCE_DECLARE_NON_COPYABLE (ScopedPauser)
    };

    explicit InstanceTreeCacher (const InstanceDVTNoFields&);
    ~InstanceTreeCacher();

    // Pauses nest: the last one to end resynchronises.
    void pauseUpdating();
    void unpauseUpdatingAndResync();

    /** A deep copy of the mirror; while paused, of the mirror as it was before the pause. */
    juce::ValueTree getCopyOfCache();

    int64 getInstanceID() const { return instanceID; }

private:
    class ValueTreeSynchroniserImpl;

    InstanceDVT instance;
    std::atomic<int64> instanceID;
    int numPauses = 0;

    std::mutex mutex; ///< guards the two below; taken before the synchroniser's
    std::unique_ptr<ValueTreeSynchroniserImpl> synchroniser;
    juce::ValueTree cacheBeforePause;

    JUCE_DECLARE_NON_COPYABLE (InstanceTreeCacher)
};
} // namespace OVM
