/*
 * Asks the framework about the host on the first call and keeps the answer.
 */
#include "Core/Host.h"

namespace OVM
{
Host& Host::current()
{
    static Host host { juce::PluginHostType::getHostPath(), juce::PluginHostType().type,
                       juce::PluginHostType().getHostDescription() };
    return host;
}
} // namespace OVM
