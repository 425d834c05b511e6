// The plug-in files as shared libraries in somebody else's process.

#include "EndToEnd/Command.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/OwnProcess.h"
#include "EndToEnd/Signals.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
namespace
{
    struct Module : testing::TestWithParam<Lab::Format>
    {
        const juce::String path = Lab::PluginModule::getLibraryFile (GetParam()).getFullPathName();
    };
} // namespace

#if JUCE_LINUX // Tests/Windows checks the same
TEST_P (Module, ExportsOnlyItsEntryPoints)
{
    EXPECT_EQ (runCommand ({ "nm", "--dynamic", "--defined-only", "--just-symbols", path }).text,
               GetParam() == Lab::Format::vst3 ? "GetPluginFactory\nModuleEntry\nModuleExit\n" : "VSTPluginMain\n");
}
#endif

TEST_P (Module, UnloadsAfterUseLeavingNoThreadAndLoadsAgain)
{
    std::jthread ([] {}).join(); // a sanitizer starts a thread of its own with the first one
    auto threadsBefore = countThreads();

#ifdef __SANITIZE_THREAD__
    constexpr int numLoads = 1; // its suppressions go by names, and it finds none in a module that was loaded anew
#else
    constexpr int numLoads = 3;
#endif

    for (int load = 0; load < numLoads; ++load)
    {
        {
            Lab::PluginModule module (GetParam());
            Lab::Project project (module);
            project.addTrack (SourceType::Voice, noise (1, 48000, -20)).openEditor();
            project.addTrack (SourceType::Music, noise (2, 48000, -20));
            project.play (10);
            EXPECT_TRUE (isLoaded (path));
        }

        Lab::PluginModule::unloadAll();
        EXPECT_FALSE (isLoaded (path));

#if JUCE_WINDOWS
        if (load == 0) // the system starts threads of its own with the first window
            threadsBefore = countThreads();
#endif

        EXPECT_TRUE (waitUntil ([&] { return countThreads() <= threadsBefore; }));
    }
}

OVM_IN_EACH_FORMAT (Module);
} // namespace OVM::Test
