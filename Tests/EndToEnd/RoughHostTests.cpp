// A host that does all that hosts and plug-in validators do, at once and from the threads that they would use.
// Each thread's choices are the same for the same seed. Most telling under the sanitizers.

#include "Core/Identifiers.h"
#include "EachFormat.h"
#include "Support/Effort.h"
#include "Support/Waiting.h"

#include <thread>

namespace OVM::Test
{
namespace
{
    using namespace std::chrono_literals;
    using Lock = std::unique_lock<std::mutex>;

    // Keeps six plug-in instances busy from several threads, while the message thread does what a
    // user would do. Background threads play blocks, save, restore and reactivate, and act()
    // changes setups, exports, replaces or duplicates tracks, toggles editors and switches
    // presets. Two mutexes in each slot separate audio calls from state calls, and the message
    // thread takes them through claim(), which goes on delivering messages. The counters
    // numActions and numDeeds tie both sides together: each action allows more background work,
    // and act() waits for some of it before it acts.
    template <typename T>
    T pick (juce::Random& random, std::initializer_list<T> choices)
    {
        // The list must not be empty. A value given twice is drawn twice as often: 48000 comes up
        // in half of the setups.
        return choices.begin()[random.nextInt ((int) choices.size())];
    }

    /** The message thread must not block: whoever holds the mutex may be waiting for it. */
    Lock claim (std::mutex& mutex)
    {
        Lock lock (mutex, std::defer_lock);

        while (! lock.try_lock())
            deliverPostedMessages();

        return lock;
    }

    // Each reading of a state doubles as a check that it is complete, whichever thread is at work
    // on the instance.
    juce::ValueTree readWholeState (Lab::HostedInstance& instance)
    {
        const auto state = instance.readState();
        EXPECT_EQ (state.getChildWithName (DVT::Instance::SoundGoals).getNumChildren(), 17);
        EXPECT_EQ (state.getChildWithName (DVT::Instance::Effects).getNumChildren(), 15);
        EXPECT_GT (state.getChildWithName (DVT::Instance::Analysis).getChild (0).getNumChildren(), 0);
        return state;
    }

    /** The mutexes keep apart only what the plug-in standards forbid to overlap. Replacing the instance takes both. */
    struct Slot
    {
        void prepare (juce::Random& random, bool offline)
        {
            // Kept in the slot, because process() takes its channels and block sizes from the
            // latest setup.
            setup = { pick (random, { 48000.0, 48000.0, 44100.0, 96000.0 }), pick (random, { 32, 256, 1024 }),
                      pick (random, { 1, 2, 2 }), offline };
            instance->prepare (setup);
        }

        void process (juce::Random& random)
        {
            constexpr int64 tenHours = 10 * 3600 * int64 { 48000 };

            // About once in a hundred blocks the position jumps: near the start, possibly before
            // zero, or to ten hours, which is 1,728,000,000 samples at 48000 Hz.
            if (random.nextInt (100) == 0)
                position = pick<int64> (random, { 0, 0, -30'000, tenHours }) + random.nextInt (100'000);

            // Two of the five choices are silence. A level of 4 gives samples of up to 2 in size,
            // twice full scale.
            if (random.nextInt (30) == 0)
                level = pick (random, { 0.0f, 0.0f, 0.02f, 0.3f, 4.0f });

            // The size need not keep to the prepared one: with a blockSize of 32, the last choice
            // is 163 samples.
            Lab::Audio block (setup.numChannels,
                              pick (random, { 1, 17, 512, setup.blockSize, 5 * setup.blockSize + 3 }));
            const auto samples = [&] (int channel)
            { return std::span (block.getWritePointer (channel), (size_t) block.getNumSamples()); };

            for (int channel = 0; channel < setup.numChannels; ++channel)
                std::ranges::generate (samples (channel), [&] { return level * (random.nextFloat() - 0.5f); });

            const auto playing = random.nextInt (20) > 0;
            instance->process (block, position, playing);
            // The position stands still while the host is stopped, although blocks are still
            // processed.
            position += playing ? block.getNumSamples() : 0;

            for (int channel = 0; channel < setup.numChannels; ++channel)
                EXPECT_TRUE (
                    std::ranges::all_of (samples (channel), [] (float sample) { return std::isfinite (sample); }));
        }

        std::mutex audioMutex, stateMutex;
        std::unique_ptr<Lab::HostedInstance> instance;
        SourceType::Type kind {};
        Lab::Setup setup;
        int64 position = 0;
        float level = 0.3f;
    };

    class RoughHost
    {
    public:
        RoughHost (Lab::Format format, int seed) : module (format), random (seed)
        {
            // All slots are filled before the first thread starts, so load() needs no locks here.
            for (size_t i = 0; i < slots.size(); ++i)
                load (slots[i], allKinds[i % allKinds.size()]);

            // Together the four threads may do 60 + 60 + 4 + 2 = 126 deeds for each action, more
            // than the 40 that act() waits for.
            keepDoing (&RoughHost::playBlock, 60, 2ms);
            keepDoing (&RoughHost::playBlock, 60, 3ms);
            keepDoing (&RoughHost::saveOrRestore, 4, 30ms);
            keepDoing (&RoughHost::reactivate, 2, 50ms);
        }

        /** The instances go while their optimizers are still at work. */
        ~RoughHost()
        {
            closing = true;
            // Clearing joins the threads. This happens away from the message thread, since a deed
            // may still be waiting for that one.
            onHostThread ([this] { threads.clear(); });
        }

        /** Does one of the things that a user does, after the audio has gone on for a while. */
        void act()
        {
            // Taken before numActions goes up, so the new allowance alone covers the 40 deeds,
            // even if the threads had used up the old one.
            const auto target = numDeeds + 40;
            ++numActions;
            ASSERT_TRUE (waitUntil ([&] { return numDeeds >= target; }));

            const auto action =
                pick (random, { &RoughHost::changeSetup, &RoughHost::exportTrack, &RoughHost::replaceTrack,
                                &RoughHost::duplicateTrack, &RoughHost::toggleEditor, &RoughHost::changePresets });
            (this->*action) (pickSlot (random));
        }

    private:
        Slot& pickSlot (juce::Random& chooser) { return slots[(size_t) chooser.nextInt ((int) slots.size())]; }

        /** Only so many times for each of the user's actions, or a slow machine would never catch up. */
        void keepDoing (void (RoughHost::*deed) (Slot&, juce::Random&), int timesPerAction,
                        std::chrono::milliseconds pause)
        {
            // The seed is drawn here, on the calling thread, so it depends on the order of the
            // keepDoing calls and not on timing. Each thread then has a generator to itself.
            threads.emplace_back (
                [=, this, own = juce::Random (random.nextInt64())]() mutable
                {
                    for (int numDone = 0; ! closing; std::this_thread::sleep_for (pause))
                    {
                        // Nothing happens before the first action. After three actions,
                        // saveOrRestore has run at most 12 times.
                        if (numDone < numActions * timesPerAction)
                        {
                            (this->*deed) (pickSlot (own), own);
                            ++numDone;
                            ++numDeeds;
                        }
                    }
                });
        }

        void playBlock (Slot& slot, juce::Random& own)
        {
            // A slot that is in use is passed over, not waited for. It still counts as a deed.
            if (const Lock lock (slot.audioMutex, std::try_to_lock); lock)
                slot.process (own);
        }

        void saveOrRestore (Slot& slot, juce::Random& own)
        {
            const Lock lock (slot.stateMutex);
            readWholeState (*slot.instance);
            // Filed by kind, so a state can be restored to another slot than it came from. One
            // thread alone uses the map, which therefore has no mutex.
            auto& saved = savedStates[slot.kind];

            // The first visit to a kind has to save, as there is nothing to restore yet. After
            // that, one visit in four restores.
            if (saved.isEmpty() || own.nextInt (4) > 0)
                saved = slot.instance->save();
            else
                slot.instance->restore (saved);
        }

        /** With or without a release in between. */
        void reactivate (Slot& slot, juce::Random& own)
        {
            const Lock lock (slot.audioMutex);

            if (own.nextBool())
                slot.instance->setActive (false);

            slot.instance->setActive (true);
        }

        void load (Slot& slot, SourceType::Type kind, const juce::ValueTree& state = {})
        {
            slot.kind = kind;
            // The new instance is created before the assignment destroys the old one, so for a
            // moment both exist. Once the threads run, the caller must hold both mutexes.
            slot.instance = module.createInstance (kind);

            if (state.isValid())
            {
                slot.instance->writeState (state);
                // Compares the contents, so an analysis must come through writing and reading
                // unchanged.
                EXPECT_TRUE (readWholeState (*slot.instance)
                                 .getChildWithName (DVT::Instance::Analysis)
                                 .isEquivalentTo (state.getChildWithName (DVT::Instance::Analysis)));
            }

            slot.prepare (random, false);
        }

        void changeSetup (Slot& slot)
        {
            const auto lock = claim (slot.audioMutex);
            slot.prepare (random, false);
        }

        void exportTrack (Slot& slot)
        {
            const auto lock = claim (slot.audioMutex);
            slot.prepare (random, true);

            // The audio runs on another thread while this one keeps the slot's lock for it, from
            // the offline setup to the return to real time.
            onHostThread (
                [&]
                {
                    for (int block = 0; block < 100; ++block)
                        slot.process (random);
                });

            slot.prepare (random, false);
        }

        void replaceTrack (Slot& slot)
        {
            const auto audioLock = claim (slot.audioMutex), stateLock = claim (slot.stateMutex);
            load (slot, allKinds[(size_t) random.nextInt ((int) allKinds.size())]);
        }

        void duplicateTrack (Slot& slot)
        {
            auto& original = pickSlot (random);
            // The lock is a temporary that lasts until the end of this statement. It has to be
            // free again before the next one, because slot and original may be the same.
            const auto state = (claim (original.stateMutex), readWholeState (*original.instance));

            const auto audioLock = claim (slot.audioMutex), stateLock = claim (slot.stateMutex);
            load (slot, original.kind, state);
        }

        void toggleEditor (Slot& slot)
        {
            // Takes no mutex, since instances are replaced on this same thread.
            slot.instance->closeEditor();

            if (random.nextBool())
                slot.instance->openEditor();
        }

        void changePresets (Slot& slot)
        {
            const auto lock = claim (slot.stateMutex);
            const auto state = readWholeState (*slot.instance);

            for (auto goal : state.getChildWithName (DVT::Instance::SoundGoals))
                goal.setProperty (DVT::SoundGoalModule::PresetIndex, 1 + random.nextInt (3), nullptr);

            slot.instance->writeState (state);
        }

        // Members go in reverse order, so the module outlasts the instances in the slots, whose
        // code it holds.
        Lab::PluginModule module;
        juce::Random random;
        std::array<Slot, 6> slots;
        std::map<SourceType::Type, juce::MemoryBlock> savedStates;
        std::atomic<int> numActions { 0 }, numDeeds { 0 };
        std::atomic<bool> closing { false };
        std::vector<std::jthread> threads;
    };

    using Stress = testing::TestWithParam<Lab::Format>;
} // namespace

TEST_P (Stress, ARoughHostBreaksNothingAndLosesNothing)
{
#ifdef __SANITIZE_THREAD__
    // The thread sanitizer finds no names in a module that was loaded anew, and its suppressions go by names.
    const juce::DynamicLibrary keptLoaded (Lab::PluginModule::getLibraryFile (GetParam()).getFullPathName());
#endif

    for (int load = 0; load < scaleEffort (2); ++load)
    {
        {
            // Gives each round its own seed: 7 leads to 7000 and 7001.
            RoughHost host (GetParam(), getSeed() * 1000 + load);

            // A failed ASSERT leaves act() but not this loop, hence the check for failures.
            for (int action = 0; action < 30 && ! HasFailure(); ++action)
                host.act();
        }

        // The host and its module are gone by now, as the block around them has ended.
        Lab::PluginModule::unloadAll();
    }
}

OVM_IN_EACH_FORMAT (Stress);
} // namespace OVM::Test
