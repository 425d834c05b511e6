// Restores on a host's other thread, through the framework's own hosting classes. Those hold a lock of the host's
// around every call of a VST2, also around the idle call that its editor's timer sends on the message thread.

#include "EndToEnd/EachFormat.h"
#include "EndToEnd/HangDetector.h"
#include "Support/Waiting.h"

#include <thread>

namespace OVM::Test
{
namespace
{
    using namespace std::chrono_literals;

    const juce::Identifier roundProperty { "Test.Round" };
    constexpr int numRounds = 7;

    /** The states of the rounds, each as the framework's hosting saves it. */
    std::vector<juce::MemoryBlock> saveRounds (Lab::HostedInstance& instance)
    {
        const auto base = instance.readState();
        std::vector<juce::MemoryBlock> states;

        for (int round = 0; round < numRounds; ++round)
        {
            instance.writeState (base.createCopy().setProperty (roundProperty, round, nullptr));
            instance.getPlugin().getStateInformation (states.emplace_back());
        }

        return states;
    }

    int readRound (Lab::HostedInstance& instance)
    {
        return instance.readState().getProperty (roundProperty, -1);
    }

    using BackgroundRestore = EachFormat;
} // namespace

TEST_P (BackgroundRestore, NeverHangsTheHostWhileItsEditorIsOpenAndEachIsSavedAsRestored)
{
    constexpr auto stressTime = 30s;

    const auto instance = module.createInstance (SourceType::Voice);
    instance->prepare ({});
    const auto states = saveRounds (*instance);
    instance->openEditor();
    auto& plugin = instance->getPlugin();

    const HangDetector detector (stressTime + 120s);
    std::atomic<bool> restoring { true };
    int lastRound = -1;

    std::thread host (
        [&]
        {
            const auto end = std::chrono::steady_clock::now() + stressTime;

            for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn)
            {
                lastRound = (turn * 3) % numRounds;
                const auto& state = states[(size_t) lastRound];

                if (module.format == Lab::Format::vst2 && turn % 2 == 1)
                    EXPECT_TRUE (juce::VSTPluginFormat::loadFromFXBFile (&plugin, state.getData(), state.getSize()));
                else
                    plugin.setStateInformation (state.getData(), (int) state.getSize());

                EXPECT_EQ (readRound (*instance), lastRound) << "turn " << turn;

                if (turn % 5 == 0)
                {
                    juce::MemoryBlock saved;
                    plugin.getStateInformation (saved);
                }
            }

            restoring = false;
        });

    EXPECT_TRUE (waitUntil ([&] { return ! restoring; }, stressTime + 100s));
    host.join();

    EXPECT_EQ (readRound (*instance), lastRound);
    instance->closeEditor();
}

OVM_IN_EACH_FORMAT (BackgroundRestore);
} // namespace OVM::Test
