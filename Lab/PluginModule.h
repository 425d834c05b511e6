// The built plug-in file in one format, loaded into this process. Message thread only.
#pragma once

#include "Core/Choices/Choices.h"
#include "Lab/HostedInstance.h"

namespace OVM::Lab
{
enum class Format
{
    vst3,
    vst2
};

/** "VST3" or "VST2". */
juce::String getName (Format);

class PluginModule
{
public:
    /** Throws an Error when the file is missing or does not load. */
    explicit PluginModule (Format, const juce::File& folder = findBuiltPlugins());

    /** The folder "plugins" beside this program or beside its folder. */
    static juce::File findBuiltPlugins();

    /** The shared library itself, which for VST3 lies inside the bundle. */
    static juce::File getLibraryFile (Format, const juce::File& folder = findBuiltPlugins());

    /** The framework keeps a VST3 loaded until it shuts down, so this deletes all of the framework's singletons.
        Every module, instance, window and timer must be gone. A VST2 unloads with its last module and instance. */
    static void unloadAll();

    /** Throws an Error when the plug-in gives none. The instance may outlive the module. */
    std::unique_ptr<HostedInstance> createInstance (SourceType::Type);

    const Format format;

private:
    juce::PluginDescription describe (SourceType::Type);

    const juce::File libraryFile;
    juce::DynamicLibrary library; ///< keeps the plug-in loaded between instances
    std::unique_ptr<juce::AudioPluginFormat> hosting;
    juce::OwnedArray<juce::PluginDescription> vst3Classes;
};
} // namespace OVM::Lab
