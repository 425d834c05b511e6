// An instance's sound goals: what the user wants of the track. Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM
{
class SoundGoalsDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    /** The goals of all four source types. */
    std::vector<juce::ValueTree> getAllModules() const;

    /** Those of the instance's own source type. */
    std::vector<juce::ValueTree> getActiveModules() const;

    juce::ValueTree getChannelInfo() const;
};

class SoundGoalModuleDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    /** 0 when the goal belongs to no instance. */
    int64 getInstanceID() const;

    DVTField<Choice<SoundGoalType::Type>> type { tree, DVT::SoundGoalModule::Type };
    DVTField<Choice<SourceType::Type>> belongsToSourceType { tree, DVT::SoundGoalModule::BelongsToSourceType };
    DVTField<bool> bypass { tree, DVT::SoundGoalModule::Bypass };
    DVTField<int> presetIndex { tree, DVT::SoundGoalModule::PresetIndex }; ///< counted from 1
    DVTField<float> amount { tree, DVT::SoundGoalModule::Amount };
    DVTField<Choice<SoundGoalModel::Model>> model { tree, DVT::SoundGoalModule::Model };
};
} // namespace OVM
