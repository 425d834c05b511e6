/*
 * Answers what a format wrapper asks beyond the framework's interface: whether the running host is
 * to see the plug-in, and how that host learns that the project has changed. Hints go through a
 * list of hinters, which starts with the one that sets a parameter.
 */
#include "Plugin/SmartAudioProcessor.h"

#include "Core/Choices/Choices.h"
#include "Core/Host.h"
#include "Plugin/DirtyStateParameter.h"

namespace OVM
{
bool SmartAudioProcessor::pluginShouldHideForScanner (WrapperType wrapper)
{
    const auto& host = Host::current();
    const auto isHost = [&] (int type, const char* name)
    { return host.type == type || host.path.containsIgnoreCase (name); };

    // Looks at the file name alone, while isHost() searches the whole path, folders included.
    // Comes first, so that a match here wins over both format rules below.
    if (juce::File::createFileWithoutCheckingPath (host.path).getFileName().containsIgnoreCase ("OrvoLab"))
        return false;

    if (wrapper == wrapperType_VST3)
        return isHost (Host::kestraneHalvern, "Kestrane Halvern");

    return wrapper == wrapperType_VST
           && (isHost (Host::tavellBrindlowPro, "Tavell Brindlow Pro")
               || isHost (Host::tavellSondrix, "Tavell Sondrix"));
}

SmartAudioProcessor::SmartAudioProcessor (const BusesProperties& buses, bool loadedWithoutShellId)
    : AudioProcessor (buses), noIdGiven (loadedWithoutShellId)
{
    // Added first, so it is called last, after the hinters that others have added.
    addHinter (ownHinter);
    addParameter (new DirtyStateParameter);
}

void SmartAudioProcessor::hintHostDirty()
{
    hinters.call (&HostDirtyHinter::hintHostDirty);
}

void SmartAudioProcessor::ParmHostDirtyHinter::hintHostDirty()
{
    for (auto* parameter : processor.getParameters())
        if (auto* dirtyState = dynamic_cast<DirtyStateParameter*> (parameter))
            return dirtyState->setDirty();
}

juce::String getComponentClassName (int sourceTypeIndex)
{
    return "Orvo '" + Choice<SourceType::Type>::fromIndex (sourceTypeIndex).getGUIString() + "' Audio Vantry";
}
} // namespace OVM
