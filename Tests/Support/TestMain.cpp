// Gives every test an empty home folder and a framework of its own, with the test's thread as message thread.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <optional>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace
{
void setEnvironmentVariable (const juce::String& name, const juce::String& value)
{
#if JUCE_WINDOWS
    _wputenv_s (name.toWideCharPointer(), value.toWideCharPointer());
#else
    setenv (name.toRawUTF8(), value.toRawUTF8(), 1);
#endif
}

/** For this process and those that it starts. */
void moveHomeTo (const juce::File& home)
{
    // Windows looks the folders up in the registry. The Wine prefix of ./test makes them follow this variable.
    const auto onWindows = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    setEnvironmentVariable (onWindows ? "ORVOMIX_TEST_HOME" : "HOME", home.getFullPathName());

    for (const auto folder : { juce::File::userApplicationDataDirectory, juce::File::userDesktopDirectory })
    {
        if (onWindows)
            home.getChildFile (folder == juce::File::userDesktopDirectory ? "Desktop" : "AppData").createDirectory();

        if (! juce::File::getSpecialLocation (folder).isAChildOf (home))
        {
            std::cerr << "The tests would write into the user's own folders. Run them with ./test.\n";
            std::exit (EXIT_FAILURE);
        }
    }
}

class FreshSurroundings : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("orvomix-test-" + juce::Uuid().toString());
        home.createDirectory();
        moveHomeTo (home);
        framework.emplace();
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        framework.reset();
        home.deleteRecursively();
    }

    juce::File home;
    std::optional<juce::ScopedJuceInitialiser_GUI> framework;
};
} // namespace

int main (int argc, char** argv)
{
    setEnvironmentVariable ("no_proxy", "127.0.0.1");

#if JUCE_LINUX
    // As in a host, Xlib stays loaded when the framework lets go of it. Its caches would count as leaks otherwise.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
#endif

    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new FreshSurroundings);
    return RUN_ALL_TESTS();
}
