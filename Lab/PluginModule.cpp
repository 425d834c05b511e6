/*
 * Finds the built plug-in for a format, loads its library and creates instances by kind. The
 * constructor opens the library before it sets up the framework's host for the format, and for
 * VST3 it also lists the classes in the file. createInstance lets describe choose the class or
 * shell member, then wraps the plug-in in the instance class of the format.
 */
#include "Lab/PluginModule.h"

#include "Core/BuildSettings.h"
#include "Lab/Error.h"
#include "Lab/Vst2Instance.h"
#include "Lab/Vst3Instance.h"

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace OVM::Lab
{
#if JUCE_WINDOWS
constexpr auto vst2Suffix = ".dll", vst3Suffix = ".vst3", vst3Architecture = "x86_64-win";
#else
constexpr auto vst2Suffix = ".so", vst3Suffix = ".so", vst3Architecture = OVM_PROCESSOR "-linux";
#endif

juce::String getName (Format format)
{
    return format == Format::vst3 ? "VST3" : "VST2";
}

/** On Linux the framework is given the bundle, on Windows the library in it. */
static juce::String getVst3Identifier (const juce::File& libraryFile)
{
#if JUCE_WINDOWS
    return libraryFile.getFullPathName();
#else
    // From Name.vst3/Contents/architecture/Name.so, three steps up lead to Name.vst3.
    return libraryFile.getChildFile ("../../..").getFullPathName();
#endif
}

// The path is worked out from the member format, which must therefore stay declared before
// libraryFile.
PluginModule::PluginModule (Format formatToUse, const juce::File& folder)
    : format (formatToUse), libraryFile (getLibraryFile (format, folder))
{
#if JUCE_LINUX
    // As every host's toolkit does. Xlib would end the process for a hint that no window manager is there to know.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
#endif

    if (! library.open (libraryFile.getFullPathName()))
        throw Error ("The plug-in " + libraryFile.getFullPathName() + " cannot be loaded");

    if (format == Format::vst2)
    {
        hosting = std::make_unique<juce::VSTPluginFormat>();
        return;
    }

    hosting = std::make_unique<juce::VST3PluginFormat>();
    hosting->findAllTypesForFile (vst3Classes, getVst3Identifier (libraryFile));
}

juce::File PluginModule::findBuiltPlugins()
{
    const auto beside = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("plugins");
    const auto above = beside.getParentDirectory().getSiblingFile ("plugins");
    // For a program /build/bin/lab this prefers /build/bin/plugins to /build/plugins. If neither
    // is a folder it gives the first, which the constructor's error then names.
    return ! beside.isDirectory() && above.isDirectory() ? above : beside;
}

juce::File PluginModule::getLibraryFile (Format format, const juce::File& folder)
{
    const juce::String name (BuildSettings::productName);

    return folder.getChildFile (format == Format::vst2
                                    ? name + vst2Suffix
                                    : name + ".vst3/Contents/" + vst3Architecture + "/" + name + vst3Suffix);
}

void PluginModule::unloadAll()
{
    juce::DeletedAtShutdown::deleteAll();
}

juce::PluginDescription PluginModule::describe (SourceType::Type kind)
{
    // Relies on the file listing its classes in the order of the kinds, with kind 1 at index 0. An
    // index outside the array gives null, as it does for VST2, whose array stays empty.
    if (const auto* vst3Class = vst3Classes[kind - 1])
        return *vst3Class;

    // The framework's scan of a shell is of no use: it takes the sub-plug-ins, which share one unique id, for one.
    juce::PluginDescription description;
    description.fileOrIdentifier = libraryFile.getFullPathName();
    description.uniqueId = kind;
    return description;
}

std::unique_ptr<HostedInstance> PluginModule::createInstance (SourceType::Type kind)
{
    // Only starting values, since HostedInstance::prepare sets the real ones.
    const Setup defaults;
    auto plugin = hosting->createInstanceFromDescription (describe (kind), defaults.sampleRate, defaults.blockSize);

    if (plugin == nullptr)
        throw Error (libraryFile.getFullPathName() + " offers this host no plug-in");

    if (format == Format::vst2)
        return std::make_unique<Vst2Instance> (std::move (plugin));

    return std::make_unique<Vst3Instance> (std::move (plugin));
}
} // namespace OVM::Lab
