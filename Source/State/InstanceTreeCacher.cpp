/*
 * Keeps a deep copy of a live tree in step by replaying each change into it, and hands out copies
 * of that copy. A pause sets the last mirror aside and drops the synchroniser, so changes made
 * meanwhile cost nothing; the end of the outermost pause builds a new one from the whole tree. The
 * cacher's lock guards which mirror is current, the synchroniser's lock guards that mirror's
 * content.
 */
#include "State/InstanceTreeCacher.h"

#include "State/GlobalData.h"

namespace OVM
{
class InstanceTreeCacher::ValueTreeSynchroniserImpl : private juce::ValueTreeSynchroniser
{
public:
    explicit ValueTreeSynchroniserImpl (const juce::ValueTree& live)
        : ValueTreeSynchroniser (live), cache (live.createCopy())
    {
    }

    std::mutex cacheMutex;
    juce::ValueTree cache;

private:
    void stateChanged (const void* data, size_t size) override
    {
        const std::scoped_lock lock (cacheMutex);
        applyChange (cache, data, size, nullptr);
    }

    // The base class looks for the new child from the front, past an hour's blocks. Ours are all appended.
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
    {
        const auto last = parent.getNumChildren() - 1;
        const auto index = parent.getChild (last) == child ? last : parent.indexOf (child);
        const auto copy = child.createCopy();

        // The child was copied before the lock, so a reader waits only for the insertion.
        const std::scoped_lock lock (cacheMutex);
        findInCache (parent).addChild (copy, index, nullptr);
    }

    // Climbs to the root and comes back down by index, so mirror and live tree must have the same
    // shape along that path. A node outside the live tree gives an invalid one.
    juce::ValueTree findInCache (const juce::ValueTree& node)
    {
        if (node == getRoot())
            return cache;

        const auto parent = node.getParent();
        return parent.isValid() ? findInCache (parent).getChild (parent.indexOf (node)) : juce::ValueTree();
    }
};

InstanceTreeCacher::InstanceTreeCacher (const InstanceDVTNoFields& live)
    : instance (live.getRawTree()), instanceID (instance.getID())
{
    instance.setOnPropertyChanged ([this] { instanceID = instance.getID(); }, DVT::Instance::ID);
    unpauseUpdatingAndResync();
}

InstanceTreeCacher::~InstanceTreeCacher() = default;

void InstanceTreeCacher::pauseUpdating()
{
    if (numPauses++ > 0)
        return;

    const std::scoped_lock lock (mutex);
    // A ValueTree is a handle to a shared node, so this copies nothing, and the mirror outlives
    // its synchroniser.
    cacheBeforePause = synchroniser->cache;
    synchroniser.reset();
}

void InstanceTreeCacher::unpauseUpdatingAndResync()
{
    // After two nested pauses the first end leaves 1 and returns, the second leaves 0 and goes on.
    // Without a pause, as in the constructor, the count stays 0 and the mirror is built.
    if (numPauses > 0 && --numPauses > 0)
        return;

    // The slow deep copy is made before the lock is taken, so readers still get the old mirror
    // meanwhile.
    auto fresh = std::make_unique<ValueTreeSynchroniserImpl> (instance.getRawTree());
    // Locals die in reverse order, so the lock goes first; this mirror and the old synchroniser,
    // which the swap leaves in fresh, are freed after it.
    const auto destroyedOutsideTheLock = cacheBeforePause;

    const std::scoped_lock lock (mutex);
    synchroniser.swap (fresh);
    cacheBeforePause = {};
}

juce::ValueTree InstanceTreeCacher::getCopyOfCache()
{
    const std::scoped_lock lock (mutex);

    if (synchroniser == nullptr)
        return cacheBeforePause.createCopy();

    // The outer lock keeps the synchroniser from being destroyed during the copy, this one keeps
    // changes out of it.
    const std::scoped_lock cacheLock (synchroniser->cacheMutex);
    return synchroniser->cache.createCopy();
}

InstanceTreeCacher::ScopedPauser::ScopedPauser (int64 id)
{
    if (const auto registry = GlobalData::getIfExists())
        cacher = registry->findInstanceTreeCacher (id);

    jassert (cacher != nullptr);

    if (cacher != nullptr)
        cacher->pauseUpdating();
}

InstanceTreeCacher::ScopedPauser::~ScopedPauser()
{
    if (cacher != nullptr)
        cacher->unpauseUpdatingAndResync();
}
} // namespace OVM
