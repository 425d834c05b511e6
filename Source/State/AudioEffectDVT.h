// An instance's effects and the break points that drive them. Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM
{
/** An effect's value from each host position on. */
using BreakPointMap = std::map<int64, juce::var>;

class EffectsDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    /** Those of the instance's own source type, in the order of the chain. */
    std::vector<juce::ValueTree> getActiveAudioEffects() const;
};

class EffectBreakPointDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    DVTField<int64> sampleInHost { tree, DVT::EffectBreakPoint::SampleInHost };
    DVTField<juce::var> value { tree, DVT::EffectBreakPoint::Value };
};

class AudioEffectDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    /** Reads the children when it is first called, and again after each update. */
    const BreakPointMap& getBreakPoints();
    void synchronizeMaps();

    /** Changes only the nodes that differ. Any change moves `lastUpdate`; a change of gain that can be heard moves
        `lastAudibleUpdate` too.
    */
    void updateBreakPoints (const BreakPointMap& wanted);

    /** The goal that this effect serves; invalid when there is none. */
    juce::ValueTree getSoundGoalModule() const;

    DVTField<Choice<AudioEffectType::Type>> type { tree, DVT::AudioEffect::Type };
    DVTField<Choice<SourceType::Type>> belongsToSourceType { tree, DVT::AudioEffect::BelongsToSourceType };
    DVTField<Choice<SoundGoalType::Type>> belongsToSoundGoal { tree, DVT::AudioEffect::BelongsToSoundGoal };
    DVTField<int64> lastUpdate { tree, DVT::AudioEffect::LastUpdate };
    DVTField<int64> lastAudibleUpdate { tree, DVT::AudioEffect::LastAudibleUpdate };

private:
    void removeChildrenAt (const std::set<int64>& positions, int numChildrenToSearch);

    std::optional<int64> lastSyncTime; ///< the `lastUpdate` that the map belongs to
    BreakPointMap valuesBySample;
};

/** Whether two gain curves differ by enough to be heard. */
bool differAudibly (const BreakPointMap& oldGains, const BreakPointMap& newGains);
} // namespace OVM
