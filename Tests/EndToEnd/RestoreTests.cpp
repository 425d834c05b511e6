// Restores on a host's other thread, through the framework's own hosting classes. Those hold a lock of the host's
// around every call of a VST2, also around the idle call that its editor's timer sends on the message thread.

#include "EachFormat.h"
#include "Support/Waiting.h"

#include <condition_variable>
#include <thread>

namespace OVM::Test
{
namespace
{
    using namespace std::chrono_literals;

    const juce::Identifier roundProperty { "Test.Round" };
    constexpr int numRounds = 7;

    /** A hang would hold the message thread too, so no assertion could be reached: this ends the process instead. */
    class HangDetector
    {
    public:
        explicit HangDetector (std::chrono::seconds patience)
            : watcher (
                [this, patience]
                {
                    std::unique_lock lock (mutex);

                    if (! woken.wait_for (lock, patience, [this] { return done; }))
                    {
                        std::cerr << "The host hangs: the restores did not end in " << patience.count() << " s\n";
                        std::abort();
                    }
                })
        {
        }

        ~HangDetector()
        {
            {
                const std::scoped_lock lock (mutex);
                done = true;
            }

            woken.notify_one();
            watcher.join();
        }

    private:
        std::mutex mutex;
        std::condition_variable woken;
        bool done = false;
        std::thread watcher;
    };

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
