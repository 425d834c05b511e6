/*
 * Runs whole tracks against each other and checks the curve that the brains write to a track's
 * gain effect. Loudness, play states, presets and saved states go in through a Track, and the
 * tests read the curve back, at once where the update is synchronous and otherwise after waiting
 * for a job. Tracks are not linked by hand: an active voice that exists and has been heard is
 * enough to duck the music. Steady music gets 9 dB, and 11 less, so -2, where a voice speaks.
 */
#include "Track.h"

namespace OVM::Test
{
using SourceType::Music, SourceType::Voice;

namespace
{
    /** Music under two voices, all of it learned. */
    struct Project
    {
        // The order matters: index 0 is the music, 1 the early voice and 2 the late one, in the
        // tracks as in the saved states.
        Project()
        {
            for (const auto type : { Music, Voice, Voice })
                tracks.push_back (std::make_unique<Track> (type));
        }

        void learn()
        {
            // The music comes last, so that its synchronous update already finds both voices.
            tracks[1]->learn (earlySpeech);
            tracks[2]->learn (lateSpeech);
            music().learn (steadyMusic);
        }

        std::vector<juce::String> save() const
        {
            return { tracks[0]->instance.serialize(), tracks[1]->instance.serialize(),
                     tracks[2]->instance.serialize() };
        }

        Track& music() const { return *tracks[0]; }

        std::vector<std::unique_ptr<Track>> tracks;
    };

    // The project is destroyed on return, once its states and curve are taken, so its voices
    // cannot duck anything in the calling test.
    std::pair<std::vector<juce::String>, Series> getSavedProjectAndItsMusicCurve()
    {
        Project project;
        project.learn();
        return { project.save(), project.music().getCurve() };
    }

    /** Gives a job that must not exist the time to do its harm. A slow machine can only hide a fault, not feign one. */
    void letStrayJobsRun()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
} // namespace

TEST (OrvoBrains, DucksMusicInTheBackgroundUnderEveryVoiceAndNothingElse)
{
    Project project;
    Track effects (SourceType::SoundFX);
    // The effect sounds during the early speech too, but the music must stay at 9 there until a
    // voice is heard.
    effects.hear (steadyMusic);
    project.music().hear (steadyMusic);
    ASSERT_TRUE (project.music().waitForGain (inEarlySpeech, levelledDb));

    project.tracks[1]->hear (earlySpeech);
    project.tracks[2]->hear (lateSpeech);
    EXPECT_TRUE (project.music().waitForGain (inEarlySpeech, duckedDb));
    EXPECT_TRUE (project.music().waitForGain (inLateSpeech, duckedDb));
    EXPECT_EQ (project.music().getGainDb (inPause), levelledDb);
}

TEST (OrvoBrains, FollowsTheSourceTypeTheGoalsAndTheSampleRate)
{
    Track track (Voice), speaker (Voice);
    speaker.learn (earlySpeech);
    track.learn (steadyMusic);

    ChannelInfoDVT (track.instance.getChannelInfo()).type = Music;
    // Speech begins at block 200. A quarter of a second is 12000 samples, or 23.4 blocks, rounded
    // up to 24, so the fall begins at 102400 - 12288 = 90112. At 96000 it is 46.9 blocks, rounded
    // up to 47, which is 24064 samples.
    EXPECT_EQ (track.getCurve()[2], (SeriesPoint { 200 * 512 - 12288, levelledDb })); // a quarter of a second early

    track.setSampleRate (96000);
    EXPECT_EQ (track.getCurve()[2], (SeriesPoint { 200 * 512 - 24064, levelledDb }));

    const auto goal = track.getGoal (SoundGoalType::Ducking);
    track.instance.getSoundGoals().removeChild (goal, nullptr);
    // Preset 6 switches levelling off, but while the ducking goal is missing the curve is left
    // alone, so 9 stays until the goal is back.
    track.choose (SoundGoalType::MusicLeveling, 6);
    EXPECT_EQ (track.getGainDb (inPause), levelledDb);

    track.instance.getSoundGoals().appendChild (goal, nullptr);
    EXPECT_EQ (track.getGainDb (inPause), 0);

    track.node.removeChild (track.instance.getSoundGoals(), nullptr);
    speaker.hear (lateSpeech);
    track.brains->finishPendingUpdates();
    EXPECT_EQ (track.getGainDb (inLateSpeech), 0);
}

TEST (OrvoBrains, SharesOneCacheForEachAnalysisUntilItsInstanceGoes)
{
    Track music (Music);
    auto voice = std::make_unique<Track> (Voice);
    const auto uid = voice->getUID();
    // Weak pointers, since a shared one held here would itself keep the cache alive.
    const std::weak_ptr voiceCache = OrvoBrains::getAnalysisCache (uid, nullptr);
    const std::weak_ptr musicCache = OrvoBrains::getAnalysisCache (music.getUID(), nullptr);
    EXPECT_EQ (OrvoBrains::getAnalysisCache (uid, nullptr), voiceCache.lock());

    voice.reset();
    EXPECT_TRUE (voiceCache.expired());
    EXPECT_FALSE (musicCache.expired());
    EXPECT_EQ (OrvoBrains::getAnalysisCache (uid, nullptr), nullptr);
    EXPECT_FALSE (OrvoBrains::didAnalysisCacheChangeForIDsSince ({ uid }, {}, 0, true));

    // The music takes over the id of the voice that is gone: the cache under its old id goes, and
    // the new id counts as changed.
    music.instance.id = uid.second;
    EXPECT_TRUE (musicCache.expired());
    EXPECT_TRUE (OrvoBrains::didAnalysisCacheChangeForIDsSince ({}, { uid }, 0, false));
}

TEST (OrvoBrains, EveryChangedValueReachesTheCurveWhateverTheClockDoes)
{
    Clock::ScopedOverride clock (Clock::now());
    Track master (SourceType::Master);

    // Blocks carry the clock's time, which here stands still and then jumps back a minute, so a
    // newer time cannot be the sign of a change. The master's gain is -10 minus its level: -21
    // gives 11.
    for (const auto& [stepMs, db] : { std::pair { 0, -20.0f }, { 0, -21.0f }, { -60000, -22.0f } })
    {
        clock.advance (stepMs);
        master.hear ({ Blocks { 200, db } });
        EXPECT_TRUE (master.waitForGain (0, -10 - db)) << db;
    }
}

TEST (OrvoBrains, AnExportStartsOnTheLatestCurveAndUpdatesAtOnce)
{
    Project project;
    auto& music = project.music();
    music.hear (steadyMusic);
    project.tracks[1]->hear (earlySpeech);

    // No job can have written, since the message loop has not run.
    music.brains->setNonRealtime (true);
    EXPECT_EQ (music.getGainDb (inEarlySpeech), duckedDb);

    project.tracks[2]->hear (lateSpeech);
    EXPECT_EQ (music.getGainDb (inLateSpeech), duckedDb);

    music.hear ({ Blocks { 1875, -25 } });
    EXPECT_EQ (music.getGainDb (inPause), levelledDb + 5);
}

TEST (OrvoBrains, AVoiceCountsFromTheMomentItIsActiveAgain)
{
    Clock::ScopedOverride clock (Clock::now());
    Track music (Music), voice (Voice);
    voice.learn (earlySpeech);
    voice.report (InstancePlayState::Release);

    // Five seconds after its release the voice no longer counts, though its loudness is still
    // there.
    clock.advance (5000);
    music.report (InstancePlayState::Prepare);
    music.learn (steadyMusic);
    EXPECT_EQ (music.getGainDb (inEarlySpeech), levelledDb);

    voice.report (InstancePlayState::Prepare);
    EXPECT_TRUE (music.waitForGain (inEarlySpeech, duckedDb));
}

TEST (OrvoBrains, VoicesThatWakeOneByOneDoNotDisturbACurveThatHasThemAll)
{
    Clock::ScopedOverride clock (Clock::now());
    Project project;
    project.learn();

    for (const auto& track : project.tracks)
        track->report (InstancePlayState::Release);

    clock.advance (5000);
    project.music().brains->setNonRealtime (true);

    // The music wakes first and the late voice last. A curve recomputed from the active voices
    // alone would lose its ducking in the steps between.
    for (const auto& track : project.tracks)
    {
        track->report (InstancePlayState::Prepare);
        EXPECT_EQ (project.music().getGainDb (inLateSpeech), duckedDb);
    }
}

TEST (OrvoBrains, ARestoredCurveStaysWhileItsSiblingsAreRestoredInAnyOrder)
{
    const auto [states, curve] = getSavedProjectAndItsMusicCurve();
    std::array<size_t, 3> order { 0, 1, 2 };

    // Goes through all six orders, since the array starts out sorted. The curve is compared once
    // the music's own state is in, and voices restored after that must not change it.
    do
    {
        Project project;
        auto isMusicRestored = false;

        for (const auto i : order)
        {
            project.tracks[i]->instance.deserialize (states[i], false);
            project.tracks[i]->report (InstancePlayState::Initial);
            project.music().brains->finishPendingUpdates();
            isMusicRestored = isMusicRestored || i == 0;
            EXPECT_TRUE (! isMusicRestored || project.music().getCurve() == curve);
        }
    } while (std::ranges::next_permutation (order).found);
}

TEST (OrvoBrains, ACurveComputedInTheMiddleOfARestoreIsCompletedByTheLateSiblings)
{
    const auto [states, curve] = getSavedProjectAndItsMusicCurve();
    Project project;
    project.music().instance.deserialize (states[0], false);
    // Changing the rate and back causes an update before the voices are restored, so the curve at
    // this point lacks their ducking.
    project.music().setSampleRate (44100);
    project.music().setSampleRate (48000);

    for (const size_t i : { 1, 2 })
        project.tracks[i]->instance.deserialize (states[i], false);

    EXPECT_TRUE (waitUntil ([&, curve = curve] { return project.music().getCurve() == curve; }));
}

TEST (OrvoBrains, AStateRestoredIntoALiveInstanceIsWhatTheNextUpdateUses)
{
    Project project;
    project.learn();
    const auto states = project.save();
    const auto curve = project.music().getCurve();

    // The voice turns silent and the music gets 3000 blocks, 1125 more than were saved, so
    // leftovers of the live state would show in the curve.
    project.tracks[1]->learn ({ { 1875, -100 } });
    project.music().learn ({ { 3000, -25 } });

    for (const size_t i : { 0, 1 })
        project.tracks[i]->instance.deserialize (states[i], false);

    // Two changes of the preset force a new computation; without them the curve restored with the
    // effects could pass by itself. Preset 2 is the one that gives the saved curve.
    project.music().choose (SoundGoalType::Ducking, 1);
    project.music().choose (SoundGoalType::Ducking, 2);
    EXPECT_EQ (project.music().getCurve(), curve);
}

TEST (OrvoBrains, ClosingAVoiceLeavesTheCurveUntilTheNextExport)
{
    Project project;
    project.learn();

    // With an update pending, as it is in a host that still plays while it closes the project.
    project.tracks[1]->hear (earlySpeech);
    project.tracks.pop_back();
    project.music().hear (steadyMusic);
    letStrayJobsRun();
    EXPECT_EQ (project.music().getGainDb (inLateSpeech), duckedDb);

    project.music().brains->setNonRealtime (true);
    EXPECT_EQ (project.music().getGainDb (inLateSpeech), levelledDb);
    EXPECT_EQ (project.music().getGainDb (inEarlySpeech), duckedDb);
}

TEST (OrvoBrains, AnExportForgetsAVoiceThatWasInactiveWhenItWasDeleted)
{
    Project project;
    project.learn();
    // Makes the voice's last report look ancient, so that it is already inactive when it is
    // deleted.
    project.tracks.back()->instance.lastPlayStateUpdate = 1;
    project.music().report (InstancePlayState::ProcessRealTime);
    project.tracks.pop_back();

    project.music().brains->setNonRealtime (true);
    EXPECT_EQ (project.music().getGainDb (inLateSpeech), levelledDb);
}

TEST (OrvoBrains, NonsenseInARestoredStateGivesFiniteGains)
{
    constexpr auto lowest = std::numeric_limits<int64>::min(), highest = std::numeric_limits<int64>::max();
    auto nonsense = seriesOf ({ { 50, NAN }, { 200, -20 }, { 5, INFINITY }, { 5, -INFINITY }, { 5, 3e38f } });

    // Positions near both ends of int64, where adding or subtracting a block can overflow. The
    // last run ends exactly at the highest value.
    for (const auto start : { lowest, int64 { 1 } << 59, highest - 400 * blockSamples })
        std::ranges::copy (seriesOf ({ { 200, -20 }, { 200, -60 } }, start), std::back_inserter (nonsense));

    // Points one sample apart instead of 512, with levels from 0 down to -49.
    for (auto i = 0; i < 2000; ++i)
        nonsense.push_back ({ 1000000 + i, static_cast<float> (-i % 50) });

    Track speaker (Voice);
    speaker.hear (nonsense);

    for (const auto type : { Voice, Music, SourceType::SoundFX, SourceType::Master })
    {
        Track track (type);
        track.hear (nonsense);

        for (const auto sampleRate : { 0, -1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
        {
            track.setSampleRate (sampleRate);
            EXPECT_TRUE (std::ranges::all_of (track.getCurve(), [] (auto point) { return std::isfinite (point.db); }));
        }
    }
}

TEST (OrvoBrains, WorksOnWithAnyOfTheInstancesChildrenMissing)
{
    Track music (Music), voice (Voice);
    voice.learn (earlySpeech);
    music.learn (steadyMusic);

    for (auto* track : { &music, &voice })
    {
        const auto whole = track->node.createCopy();

        // The last pass names a child beyond the end, which removes nothing, so the whole state is
        // back for the check below.
        for (auto missing = 0; missing <= whole.getNumChildren(); ++missing)
        {
            auto state = whole.createCopy();
            state.removeChild (missing, nullptr);
            track->instance.restore (state, false);
            music.choose (SoundGoalType::Ducking, 1);
            music.choose (SoundGoalType::Ducking, 2);
        }

        EXPECT_EQ (music.getGainDb (inEarlySpeech), duckedDb);
    }
}
} // namespace OVM::Test
