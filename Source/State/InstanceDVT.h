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

    // The two halves of restore(): the stored node takes the identity that it is to have in this instance, and then
    // replaces the instance's content.
    void settleIdentity (juce::ValueTree& stored, bool keepIdentity) const;
    void restoreSettled (juce::ValueTree stored);

    struct Identity
    {
        int64 id = 0, clonedFromID = 0;
    };

    /** The identity that restoring a node with the stored one gives an instance whose ID is `liveID`, without
        `keepIdentity`. `isTaken` tells whether another instance has an ID. A stored ID below 1 makes a fresh one. */
    static Identity foreseeIdentity (int64 liveID, Identity stored, const std::function<bool (int64)>& isTaken);

    static Identity getIdentity (const juce::ValueTree& node);

    /** Only what changes is written, so that a stored node without a clone mark gains none. */
    static void setIdentity (juce::ValueTree& node, Identity);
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
