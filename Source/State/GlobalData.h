// The registry of the process's instances: one tree with a node for each. It goes with its last instance.
// Message thread, or a holder of its lock; getIfExists() and the look-ups of mirrors are for any thread.
#pragma once

#include "State/InstanceTreeCacher.h"

namespace OVM
{
class FloatingHeadWindow;

class GlobalData : private juce::ValueTree::Listener
{
public:
    /** Makes the registry if there is none. */
    static std::shared_ptr<GlobalData> get();

    /** Null when there is no instance, which a worker can meet while the last one is being destroyed. */
    static std::shared_ptr<GlobalData> getIfExists();

    GlobalData();
    ~GlobalData() override;

    /** A registered node with the default content and a fresh ID. */
    juce::ValueTree createNewInstance();
    void removeInstance (const juce::ValueTree& instanceNode);
    void detachInstanceFromClone (const juce::ValueTree& instanceNode);

    std::vector<juce::ValueTree> getInstancesWithID (int64 id) const;
    std::vector<juce::ValueTree> getOtherInstancesWithSameID (const juce::ValueTree& instanceNode) const;
    std::vector<juce::ValueTree> getAllInstances() const;

    std::shared_ptr<InstanceTreeCacher> findInstanceTreeCacher (int64 id) const;

    /** Settles for good the identity that a restore, which may wait for the message thread, gives the instance of the
        mirror once the instance has `liveID`. An ID counts as taken when another instance has it, or when a restore
        that waits in another instance will give it. The settled ID stays taken until releaseIdentity(), so that no
        two instances end up with one, in whatever order the restores are done. Any thread. */
    InstanceDVT::Identity reserveIdentity (const InstanceTreeCacher& instance, int64 liveID,
                                           InstanceDVT::Identity stored);

    /** Once the mirror has the ID that a restore gave, or the restore is dropped. Any thread. */
    void releaseIdentity (const InstanceTreeCacher& instance, int64 id);

    /** Puts the status window on the desktop, unless it is there already. */
    void showHeadVantry();
    void hideHeadVantry();

    const std::unique_ptr<FloatingHeadWindow> headVantryWindow;

private:
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;

    mutable std::mutex cachersMutex; ///< guards the two below
    std::vector<std::shared_ptr<InstanceTreeCacher>> instanceTreeCachers;
    std::vector<std::pair<const InstanceTreeCacher*, int64>> reservedIDs;
    juce::ValueTree globalTree { DVT::Global::Global };
    DVTField<juce::String> version { globalTree, DVT::Global::Version };

    JUCE_DECLARE_NON_COPYABLE (GlobalData)
};
} // namespace OVM
