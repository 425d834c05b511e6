// Gives every test an empty home folder and a framework of its own, with the test's thread as message thread.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <optional>

namespace
{
class FreshSurroundings : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("orvomix-test-" + juce::Uuid().toString());
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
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
    testing::InitGoogleTest (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new FreshSurroundings);
    return RUN_ALL_TESTS();
}
