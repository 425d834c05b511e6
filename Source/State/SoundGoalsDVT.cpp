/*
 * Answers questions about sound goals by walking the tree, down to the goal modules and up through
 * the parents to the instance with its channel info and ID.
 */
#include "State/SoundGoalsDVT.h"

#include "State/ChannelInfoDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
std::vector<juce::ValueTree> SoundGoalsDVT::getAllModules() const
{
    return getChildrenWithType (tree, DVT::SoundGoals::SoundGoalModule);
}

std::vector<juce::ValueTree> SoundGoalsDVT::getActiveModules() const
{
    const auto sourceType = ChannelInfoDVT (getChannelInfo()).type.get();
    auto modules = getAllModules();
    // Only handles are erased from the vector; the tree keeps its nodes.
    std::erase_if (modules,
                   [&] (auto& node) { return SoundGoalModuleDVT (node).belongsToSourceType.get() != sourceType; });
    return modules;
}

juce::ValueTree SoundGoalsDVT::getChannelInfo() const
{
    return InstanceDVTNoFields (tree.getParent()).getChannelInfo();
}

int64 SoundGoalModuleDVT::getInstanceID() const
{
    // The first parent holds the goals, the second is the instance.
    return InstanceDVT (tree.getParent().getParent()).id;
}
} // namespace OVM
