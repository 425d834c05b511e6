// Facts about the program that has loaded the plug-in. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
struct Host
{
    static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
                   "The framework renumbers its host types between versions: check the three below");

    /** The values of juce::PluginHostType::type for the hosts that get special treatment. */
    static constexpr int tavellSondrix = 8, tavellBrindlowPro = 9, kestraneHalvern = 22;

    /** The real host. Tests overwrite it. */
    static Host& current();

    juce::String path;        ///< of the executable
    int type = 0;             ///< juce::PluginHostType::UnknownHost for one that the framework does not know
    juce::String description; ///< the framework's name for that type
};
} // namespace OVM
