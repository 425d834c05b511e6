/*
 * Looks up nodes of the preset table by their fields, with one linear search that the three views
 * share.
 */
#include "State/TPDVTs.h"

namespace OVM::TechnicalPresets
{
// Wraps each child of the given type in a view and lets the predicate judge it. The first match
// wins, so a later child with the same key is never found. A miss asserts in a debug build, and
// the caller still gets an invalid node.
template <typename Wrapper, typename Predicate>
static juce::ValueTree findChild (const juce::ValueTree& node, const juce::Identifier& type, Predicate matches)
{
    for (const auto& child : node)
        if (child.hasType (type) && matches (Wrapper (child)))
            return child;

    jassertfalse;
    return {};
}

juce::ValueTree PresetDVT::getControl (const juce::Identifier& control) const
{
    return findChild<ControlDVT> (tree, IDs::Preset::Control,
                                  [&] (const auto& child) { return child.type.get() == control.toString(); });
}

juce::ValueTree ModuleDVT::getPreset (const juce::Identifier& preset) const
{
    return findChild<PresetDVT> (tree, IDs::Module::Preset,
                                 [&] (const auto& child) { return child.id.get() == preset.toString(); });
}

juce::ValueTree CentralDVT::getModule (Choice<SoundGoalType::Type> goal, Choice<SourceType::Type> source) const
{
    // Both fields must match, since one goal can occur under several source types.
    return findChild<ModuleDVT> (tree, IDs::Central::Module,
                                 [&] (const auto& child)
                                 { return child.type.get() == goal && child.belongsToSourceType.get() == source; });
}
} // namespace OVM::TechnicalPresets
