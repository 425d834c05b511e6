// Views of the preset table's nodes. A search that finds nothing gives an invalid node.
// Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM::TechnicalPresets
{
// One named value of a preset. The name is compared as text with an identifier, so upper and lower
// case matter.
class ControlDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    DVTField<juce::String> type { tree, IDs::Control::Type };
    // A var, because some controls are numbers and others are flags. The caller's type decides the
    // conversion.
    DVTField<juce::var> value { tree, IDs::Control::Value };
};

// Reached by its ID or by its place among the module's children. The preset index is that place,
// so reordering the presets in the table changes what an index means.
class PresetDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    juce::ValueTree getControl (const juce::Identifier& control) const;

    DVTField<juce::String> id { tree, IDs::Preset::ID };
    DVTField<juce::String> name { tree, IDs::Preset::Name };
    DVTField<juce::String> description { tree, IDs::Preset::Description };
};

// Goal and source type together are the key: Dynamics, for example, has one module for Voice and
// another for Master.
class ModuleDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    juce::ValueTree getPreset (const juce::Identifier& preset) const;

    DVTField<Choice<SoundGoalType::Type>> type { tree, IDs::Module::Type };
    DVTField<Choice<SourceType::Type>> belongsToSourceType { tree, IDs::Module::BelongsToSourceType };
    DVTField<int> defaultPresetIndex { tree, IDs::Module::DefaultPresetIndex };
};

// The root of the table, with the modules as its children.
class CentralDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    juce::ValueTree getModule (Choice<SoundGoalType::Type>, Choice<SourceType::Type>) const;
};
} // namespace OVM::TechnicalPresets
