/*
 * Checks when a goal optimizer recomputes its curve, on which thread, and what a job stopped
 * midway leaves behind. New loudness in a track causes an update, which runs as a background job
 * or synchronously under the message lock. The Probe can hold a job between reading its input and
 * writing its gain, so the tests can change inputs, overtake the job or destroy the optimizer at
 * that moment. The probe has to go before the track it writes to.
 */
#include "Goals/GoalOptimizer.h"
#include "Track.h"

namespace OVM::Test
{
namespace
{
    /** Stands in for the ducker, and shows how and when it is run. Its gain is the music's level, negated. */
    class Probe : public GoalOptimizer
    {
    public:
        explicit Probe (Track& track) : GoalOptimizer (track.getGoal (SoundGoalType::Ducking), { SourceType::Voice })
        {
            track.brains.reset();
            reloadSiblingAnalyzers();
            triggerBreakPointsUpdate (ForceUpdateAndSynchronous::Yes);
            // The forced update above has written a gain of 30, from the -30 used while nothing
            // has been heard. It must not count in the tests.
            numUpdates = 0;
        }

        ~Probe() override
        {
            // Must happen here and not in the base, since a running job still uses this class's
            // override and members.
            cleanupBeforeShutDown();
            EXPECT_FALSE (isRunning);
        }

        std::atomic<int> numUpdates = 0;
        std::atomic<bool> isRunning = false, lingersInBackground = false;

    private:
        JobStatus updateBreakPoints() override
        {
            EXPECT_FALSE (isRunning.exchange (true));
            auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
            // A synchronous update has no pool job and must hold the message lock; a background
            // job must not hold it.
            EXPECT_EQ (juce::MessageManager::existsAndIsLockedByCurrentThread(), job == nullptr);
            const auto gainDb = -getOwnLoudness (-30);
            ++numUpdates;

            // The gain is read and the update counted, but nothing is written yet. A stopped job
            // also goes on to writeBreakPoints, which must then change nothing.
            while (job != nullptr && lingersInBackground && ! job->shouldExit())
                std::this_thread::yield();

            writeBreakPoints (AudioEffectType::Gain, toBreakPoints ({ { 0, gainDb } }));
            isRunning = false;
            return juce::ThreadPoolJob::jobHasFinished;
        }
    };

    struct GoalOptimizerTest : testing::Test
    {
        /** Leaves a job in the middle of its work. */
        void startLingeringJob()
        {
            probe->lingersInBackground = true;
            music.hear (steadyMusic);
            ASSERT_TRUE (waitUntil ([this] { return probe->numUpdates == 1; }));
        }

        Track music { SourceType::Music }, voice { SourceType::Voice };
        std::optional<Probe> probe { music };
    };
} // namespace

TEST_F (GoalOptimizerTest, ComputesOnlyWhenAnInputHasChanged)
{
    probe->setNonRealtime (true);

    for (auto pass = 0; pass < 3; ++pass)
    {
        music.hear (steadyMusic);
        voice.hear (earlySpeech);
        probe->reloadSiblingAnalyzers();
        probe->finishPendingUpdate();
        // The first pass brings both updates; the later ones hear equal values and add none.
        EXPECT_EQ (probe->numUpdates, 2);
    }

    const Track newcomer (SourceType::Voice);
    probe->reloadSiblingAnalyzers();
    EXPECT_EQ (probe->numUpdates, 3);
}

TEST_F (GoalOptimizerTest, ABurstOfChangesCostsOneMoreJob)
{
    startLingeringJob();

    // Nine changes arrive while the first job is held, and a single further job has to end on the
    // last, -29.
    for (auto db = -21.0f; db >= -29.0f; --db)
        music.hear ({ Blocks { 1875, db } });

    probe->lingersInBackground = false;
    EXPECT_TRUE (music.waitForGain (0, 29));
    EXPECT_EQ (probe->numUpdates, 2);
}

TEST_F (GoalOptimizerTest, ASynchronousUpdateStopsTheRunningJobAndWritesWhatThatCouldNot)
{
    startLingeringJob();

    onHostThread (
        [this]
        {
            // updateBreakPoints expects this lock when it runs outside the pool.
            const juce::MessageManagerLock lock;
            probe->finishPendingUpdate();
            EXPECT_EQ (music.getGainDb (0), 20);
        });
}

TEST_F (GoalOptimizerTest, DestructionWaitsForTheRunningJobWhichWritesNothing)
{
    startLingeringJob();
    probe.reset();
    // Still the gain from the probe's constructor, not the 20 that the job had computed.
    EXPECT_EQ (music.getGainDb (0), 30);
}

TEST_F (GoalOptimizerTest, AnEffectThatComesLaterGetsTheUnchangedCurve)
{
    auto effects = music.instance.getEffects();
    const auto untouched = effects.createCopy();
    music.hear (steadyMusic);
    ASSERT_TRUE (music.waitForGain (0, 20));

    music.node.removeChild (effects, nullptr);
    music.node.appendChild (juce::ValueTree (DVT::Instance::Effects), nullptr);
    music.choose (SoundGoalType::Ducking, 1);
    music.instance.getEffects().copyPropertiesAndChildrenFrom (untouched, nullptr);

    // The probe ignores the voice's level, so its curve is 20 as before, yet the replaced effect
    // holds 30 and must be written.
    voice.hear (earlySpeech);
    EXPECT_TRUE (music.waitForGain (0, 20));
}

TEST_F (GoalOptimizerTest, AnInactiveInstanceUpdatesOnlyWhenForcedOrActiveAgain)
{
    voice.report (InstancePlayState::ProcessRealTime);
    music.hear (steadyMusic);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (probe->numUpdates, 0);

    music.choose (SoundGoalType::Ducking, 1);
    EXPECT_EQ (music.getGainDb (0), 20);

    music.hear ({ Blocks { 1875, -25 } });
    music.report (InstancePlayState::ProcessRealTime);
    music.hear ({ Blocks { 1, -25 } });
    EXPECT_TRUE (music.waitForGain (0, 25));
}

TEST (GoalOptimizer, CanBeDestroyedOrOvertakenAtAnyMomentOfAnUpdate)
{
    Track voice (SourceType::Voice);
    juce::Random random (1);

    for (auto round = 0; round < 60; ++round)
    {
        // The track's own optimizers show a fault only to a sanitizer. The probe's show it in every build.
        Track track (static_cast<SourceType::Type> (1 + round % 4)), music (SourceType::Music);
        Probe probe (music);
        probe.lingersInBackground = random.nextBool();

        track.hear (steadyMusic);
        music.hear (steadyMusic);
        voice.hear (round % 2 == 0 ? earlySpeech : lateSpeech);

        // Delivers zero to three messages, so that the updates are caught at different stages.
        for (auto messages = random.nextInt (4); --messages >= 0;)
            deliverPostedMessages();

        // A probe that lingers stays in the middle of its update until it is told to stop.
        ASSERT_TRUE (! probe.lingersInBackground || waitUntil ([&] { return probe.isRunning.load(); }));

        if (random.nextBool())
        {
            track.brains->finishPendingUpdates();
            probe.finishPendingUpdate();
        }
    }
}
} // namespace OVM::Test
