// Views of an instance's node: its children, its siblings, its text form, its identity and its play state.
// Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM
{
class InstanceDVT;

class InstanceDVTNoFields : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    // Each is invalid when the child is missing, as it is for a moment during a restore.
    juce::ValueTree getChannelInfo() const;
    juce::ValueTree getCurrentData() const;
    juce::ValueTree getSoundGoals() const;
    juce::ValueTree getAnalysis() const;
    juce::ValueTree getEffects() const;

    Choice<SourceType::Type> getSourceType() const;

    /** The other instances under the node's present parent. */
    std::vector<juce::ValueTree> getSiblings() const;

    InstanceDVT getWithFields() const;

    juce::String serialize() const;

    /** Overwrites the node from a text; one that cannot be parsed changes nothing. The node and its channel
        information stay the same objects, and every other child is replaced.

        Without `keepIdentity` the node takes the stored ID, or a fresh one if none is stored. If a live instance
        has the stored ID, the node keeps its own and is marked as that instance's clone.
    */
    void deserialize (const juce::String& xml, bool keepIdentity);

    /** The two halves of deserialize(). Parsing needs no lock, so a host's thread can do it first. */
    static juce::ValueTree parse (const juce::String& xml);
    void restore (juce::ValueTree stored, bool keepIdentity);

    /** The node that restore (stored, false) would make of the instance whose mirror is given. Any thread: it tells the
        live instances by the registry's mirrors, and so may draw another fresh ID than the restore will. */
    static juce::ValueTree foreseeRestore (const juce::ValueTree& stored, const juce::ValueTree& mirror);
};

class InstanceDVT : public InstanceDVTNoFields
{
public:
    struct TimeStampedPlayState
    {
        Choice<InstancePlayState::State> state;
        int64 time = 0; ///< wall clock, ms
    };

    using InstanceDVTNoFields::InstanceDVTNoFields;

    int64 getID() const { return id; }
    int64 getClonedFromID() const { return clonedFromID; }

    void setVersionString (const juce::String& text) { version = text; }
    juce::String getVersionString() const { return version; }

    TimeStampedPlayState getPlayState() const { return { playState, lastPlayStateUpdate }; }

    /** A new state is written at once. A repeated one moves the time stamp twice a second at most. */
    void updatePlayState (TimeStampedPlayState update);

    /** Whether the instance takes part in what the host is playing. While all are idle, the last verdict stands. */
    bool recalcAndGetIsActive();

    DVTField<int64> id { tree, DVT::Instance::ID };
    DVTField<int64> clonedFromID { tree, DVT::Instance::ClonedFromID };
    DVTField<juce::String> version { tree, DVT::Instance::Version };
    DVTField<Choice<InstancePlayState::State>> playState { tree, DVT::Instance::PlayState };
    DVTField<int64> lastPlayStateUpdate { tree, DVT::Instance::LastPlayStateUpdate };
    DVTField<bool> isActive { tree, DVT::Instance::IsActive };
};
} // namespace OVM
