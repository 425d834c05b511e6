// What `cmake --install` has put under "installed" in the build folder, which stands for the root of a machine.

#include "EndToEnd/EachFormat.h"

namespace OVM::Test
{
// Checks, for each format, that exactly one of the default folders in which JUCE looks for
// plug-ins holds the module below the "installed" folder, and that a Voice instance can be created
// from it there.
struct Installing : testing::TestWithParam<Lab::Format>
{
};

TEST_P (Installing, PutsAPluginThatLoadsWhereHostsLookForIt)
{
    const auto root = Lab::PluginModule::findBuiltPlugins().getSiblingFile ("installed");
    const auto searched = GetParam() == Lab::Format::vst3 ? juce::VST3PluginFormat().getDefaultLocationsToSearch()
                                                          : juce::VSTPluginFormat().getDefaultLocationsToSearch();
    auto numFound = 0;

    for (int i = 0; i < searched.getNumPaths(); ++i)
    {
        // Drops the text up to and including the first separator, so "/usr/lib/vst3" becomes
        // "usr/lib/vst3". An absolute path given to getChildFile would lead out of the root.
        const auto belowRoot =
            searched[i].getFullPathName().fromFirstOccurrenceOf (juce::File::getSeparatorString(), false, false);

        if (const auto folder = root.getChildFile (belowRoot);
            Lab::PluginModule::getLibraryFile (GetParam(), folder).exists())
        {
            ++numFound;
            EXPECT_NO_THROW (Lab::PluginModule (GetParam(), folder).createInstance (SourceType::Voice));
        }
    }

    EXPECT_EQ (numFound, 1) << searched.toString();
}

OVM_IN_EACH_FORMAT (Installing);
} // namespace OVM::Test
