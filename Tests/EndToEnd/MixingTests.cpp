// What the user is promised: the mix, measured in the audio that comes out.

#include "Core/Identifiers.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/Signals.h"
#include "Lab/Curves.h"
#include "Lab/Loudness.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
namespace
{
    // Renders synthetic projects through the built plug-ins and measures what comes out: level,
    // loudness, peaks and the curves that were learnt. The sounds are functions of time, record()
    // lays them on silent tracks as clips, and cut() takes stretches out again by the same time
    // scale for the level and loudness getters. Instances learn from what they hear in one pass
    // and apply it in a later one, so the tests export or play repeatedly, and the master settles
    // a pass after the tracks that feed it.
    constexpr double sceneSeconds = 16;
    constexpr float inaudible = 1.0e-5f; // what the filters still hold of the pass before

    struct Seconds
    {
        double from, to;
    };

    int toSamples (double seconds)
    {
        return juce::roundToInt (seconds * rate);
    }

    double sine (double hertz, double seconds)
    {
        return std::sin (juce::MathConstants<double>::twoPi * hertz * seconds);
    }

    /** Whole periods fit into an analysis block, and the analysis hardly weights it. Its RMS level is 0 dB. */
    double tone (double seconds)
    {
        // A sine has an RMS level of 1 / sqrt (2), which the factor lifts to 1. A clip's gainDb is
        // therefore directly the RMS level of its tone.
        return juce::MathConstants<double>::sqrt2 * sine (375, seconds);
    }

    /** A buzz of changing pitch, in four syllables a second that are not equally stressed. */
    double speech (double seconds)
    {
        // The bent time changes the speed by up to 0.02 * 2 pi * 0.9, about 11 %, so the
        // fundamental of 140 Hz wanders between about 124 and 156 Hz.
        const auto warped = seconds + 0.02 * sine (0.9, seconds);
        auto buzz = 0.0;

        for (auto harmonic = 1; harmonic <= 8; ++harmonic)
            buzz += sine (140 * harmonic, warped) / harmonic;

        // The absolute value turns each period of the 2 Hz sine into two humps, hence four
        // syllables a second. The last factor moves their height between 0.5 and 1.
        return buzz * std::abs (sine (2, seconds)) * (0.75 + 0.25 * sine (0.7, seconds));
    }

    // The sound is called with the time since the clip's own start, so two clips of the same sound
    // begin alike wherever they lie on the track.
    struct Clip
    {
        double (*sound) (double seconds);
        Seconds time;
        double gainDb;
    };

    Lab::Audio record (int numChannels, const std::vector<Clip>& clips)
    {
        auto track = Lab::silence (numChannels, toSamples (sceneSeconds));

        for (const auto& [sound, time, gainDb] : clips)
        {
            Lab::Audio clip (1, toSamples (time.to - time.from));

            for (auto i = 0; i < clip.getNumSamples(); ++i)
                clip.setSample (0, i, static_cast<float> (sound (static_cast<double> (i) / rate)));

            clip.applyGain (static_cast<float> (juce::Decibels::decibelsToGain (gainDb)));
            Lab::mixInto (track, clip, toSamples (time.from));
        }

        return track;
    }

    Lab::Audio cut (const Lab::Audio& audio, Seconds time)
    {
        auto part = Lab::silence (audio.getNumChannels(), toSamples (time.to - time.from));
        // The negative offset moves the sample at time.from to the start of the part, and the
        // length of the part sets the end.
        Lab::mixInto (part, audio, -toSamples (time.from));
        return part;
    }

    double getLoudness (const Lab::Audio& audio, Seconds time)
    {
        return Lab::measureLoudness (cut (audio, time), rate);
    }

    // Measures the first channel alone, which is enough for the signals here.
    float getRmsDb (const Lab::Audio& audio, Seconds time)
    {
        const auto part = cut (audio, time);
        return juce::Decibels::gainToDecibels (part.getRMSLevel (0, 0, part.getNumSamples()));
    }

    float getPeakDb (const Lab::Audio& audio)
    {
        return juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()));
    }

    /** Before the instance has heard anything, since a restored curve stays until something new is heard. */
    void choosePreset (Lab::HostedInstance& instance, const juce::Identifier& goal, int index)
    {
        const auto state = instance.readState();

        // A juce::ValueTree is a handle to shared data, so setting the property on the loop's copy
        // changes the state that is written back. A goal of another type keeps its preset.
        for (auto module : state.getChildWithName (DVT::Instance::SoundGoals))
            if (module[DVT::SoundGoalModule::Type] == goal.toString())
                module.setProperty (DVT::SoundGoalModule::PresetIndex, index, nullptr);

        instance.writeState (state);
    }

    Lab::Curves getCurves (Lab::HostedInstance& instance)
    {
        return Lab::getCurves (instance.readState());
    }

    // A host speaks twice, at very different levels, and a guest cuts in. Music plays throughout, and one sound effect
    // falls into the speech and a much quieter one into the pause.
    constexpr Seconds loudTake { 1.5, 5 }, guestTake { 3.5, 6.5 }, quietTake { 10, 14 };
    constexpr Seconds musicTime { 0, 15 }; // a compressor that still works at the end does so when the next pass begins
    // Each effect lasts 0.96 s, which the effects test counts as 90 blocks. The starts at 2.56 and
    // 7.68 s then fall exactly on blocks 240 and 720.
    constexpr Seconds effectInSpeech { 2.56, 3.52 }, effectInPause { 7.68, 8.64 };

    struct Scene : Lab::Project
    {
        // The order must be that of the addTrack calls in the constructor, since these values
        // index both the project's tracks and those of a rendering.
        enum TrackIndex : size_t
        {
            music,
            host,
            effects,
            guest
        };

        explicit Scene (Lab::PluginModule& module) : Project (module, rate)
        {
            // The analysis takes -24.5 dB for -24, so a target of -11 gives a gain of 13 dB and a
            // result of -11.5, which the music test expects in the pause.
            addTrack (SourceType::Music, record (2, { { tone, musicTime, -24.5 } }));
            addTrack (SourceType::Voice, record (1, { { speech, loudTake, -15 }, { speech, quietTake, -30 } }));
            addTrack (SourceType::SoundFX,
                      record (2, { { tone, effectInSpeech, -12.5 }, { tone, effectInPause, -32.5 } }));
            addTrack (SourceType::Voice, record (1, { { speech, guestTake, -22 } }));
        }

        /** One pass teaches the tracks, the next the master, and the third is the mix. */
        Lab::Rendering mix()
        {
            auto rendering = exportUntilSettled (3);
            // An ASSERT cannot be used in a function that returns a value. The failure is noted,
            // and a plain export gives the caller tracks that it can still index.
            EXPECT_TRUE (rendering.has_value());
            return rendering ? std::move (*rendering) : exportOffline();
        }

        // Returns the owning pointer by reference, so that a test can reset or refill the slot.
        // The index after the last track, 4 in a Scene, means the master.
        std::unique_ptr<Lab::HostedInstance>& getSlot (size_t index)
        {
            return index < tracks.size() ? tracks[index].instance : master;
        }
        SourceType::Type getKind (size_t index) const
        {
            return index < tracks.size() ? tracks[index].kind : SourceType::Master;
        }
    };
} // namespace

using Mixing = EachFormat;
OVM_IN_EACH_FORMAT (Mixing);

TEST_P (Mixing, TakesRecordedFifteenDecibelsApartComeOutEquallyLoud)
{
    // The second pair turns the step round: loudTake then holds the quieter take, at -23 against
    // -8 dB.
    for (const auto& [firstDb, secondDb] : { std::pair { -15.0, -30.0 }, { -23.0, -8.0 } })
    {
        Lab::Project project (module, rate);
        project.addTrack (SourceType::Voice,
                          record (1, { { speech, loudTake, firstDb }, { speech, quietTake, secondDb } }));

        const auto getStep = [] (const Lab::Audio& audio)
        { return getLoudness (audio, quietTake) - getLoudness (audio, loudTake); };
        // Makes sure that the recording really has the step, -15 dB for the first pair, or a level
        // result would prove nothing.
        ASSERT_NEAR (getStep (project.tracks[0].audio), secondDb - firstDb, 0.5);

        project.exportOffline();
        // The export before this one let the instance hear the whole track. This one is measured,
        // with what was learnt there.
        EXPECT_NEAR (getStep (project.exportOffline().tracks[0]), 0, 1.5);
    }
}

TEST_P (Mixing, MusicIsElevenDecibelsLowerUnderEitherVoiceAndNowhereElse)
{
    // Has to be a copy, because the Scene and its rendering are temporaries that end with this
    // statement.
    const auto music = Scene (module).mix().tracks[Scene::music];
    const auto pauseDb = getRmsDb (music, { 7, 9.5 });
    EXPECT_NEAR (pauseDb, -11.5, 0.1); // the target, less the half decibel by which the analysis rounds up

    // The levels are relative to the pause. The windows keep away from the edges of the speech,
    // where the gain is on its way: the host starts at 1.5 s, but is measured from 2 s.
    const std::tuple<const char*, Seconds, float> cases[] = {
        { "at the very start", { 0.02, 0.2 }, 0 },
        { "just before the first ramp", { 1.1, 1.25 }, 0 },
        { "under the host", { 2, 3.5 }, -11 },
        { "under both", { 3.5, 5 }, -11 },
        { "under the guest, after the host has stopped", { 5, 6 }, -11 },
        { "under the quiet take", { 10.5, 13.5 }, -11 },
        { "after the last word", { 14.3, 14.9 }, 0 },
    };

    for (const auto& [name, time, db] : cases)
        EXPECT_NEAR (getRmsDb (music, time) - pauseDb, db, db == 0 ? 0.05 : 0.5) << name;
}

TEST_P (Mixing, EffectsAreLevelledAndDuckedOnlyWhenTheirPresetSaysSo)
{
    // Leaves out a tenth of a second at either end, so that transitions at the edges do not count.
    const auto getInnerRmsDb = [] (const Lab::Audio& audio, Seconds time) {
        return getRmsDb (audio, { time.from + 0.1, time.to - 0.1 });
    };

    for (const auto& [preset, depthDb] : { std::pair<std::optional<int>, float> { {}, 0 }, { 1, 5 }, { 2, 15 } })
    {
        // Each case needs new instances, since the preset must be chosen before they have heard
        // anything.
        Scene scene (module);

        if (preset)
            choosePreset (*scene.tracks[Scene::effects].instance, DVT::SoundGoalType::SoundFXDucking, *preset);

        scene.exportOffline();
        // Two passes suffice, as a track's output is read and not the master's.
        const auto effects = scene.exportOffline().tracks[Scene::effects];

        // The target of -14 dB, less 5 log10 (90) for a length of 90 blocks and the rounding of the analysis.
        EXPECT_NEAR (getInnerRmsDb (effects, effectInPause), -24.3, 0.2) << depthDb;
        // The target works out as -14 - 9.77 - 0.5, about -24.3 dB. Both effects must reach it
        // although they were recorded 20 dB apart, and preset 2 then takes this one down to -39.3
        // dB.
        EXPECT_NEAR (getInnerRmsDb (effects, effectInSpeech), -24.3 - depthDb, 0.2);
    }
}

TEST_P (Mixing, TheMasterBringsTheMixToEachOfItsTargets)
{
    constexpr Seconds time { 0, 4 };
    constexpr float analysedDb = -25, compressorMakeupDb = 2;
    constexpr int musicLevelingOff = 6;

    for (const auto& [preset, targetDb] : { std::pair { 1, -10.0f }, { 2, -20.0f }, { 3, -15.0f } })
    {
        Lab::Project project (module, rate);
        auto& music =
            project.addTrack (SourceType::Music, cut (record (2, { { tone, time, analysedDb - 0.5 } }), time));
        choosePreset (music, DVT::SoundGoalType::MusicLeveling, musicLevelingOff);
        choosePreset (*project.master, DVT::SoundGoalType::Mastering, preset);

        const auto rendering = project.exportUntilSettled();
        ASSERT_TRUE (rendering.has_value());
        // The difference between mix and track is the master's gain alone. For preset 1 it is -10
        // + 25 + 2 = 17 dB.
        EXPECT_NEAR (getRmsDb (rendering->mix, { 1, 3 }) - getRmsDb (rendering->tracks[0], { 1, 3 }),
                     targetDb - analysedDb + compressorMakeupDb, 0.05);
    }
}

TEST_P (Mixing, NoSampleOfTheMasterExceedsTheCeilingInAnyPass)
{
    // Soft music, which the master learns to boost, with bangs far above full scale on two tracks at once.
    constexpr int softMusic = 2;
    auto audio = record (2, { { tone, musicTime, -24.5 } });

    // The first bang falls on the very first samples, where nothing before it gives warning.
    for (const auto seconds : { 0.0, 4.2, 9.3 })
        Lab::mixInto (audio, noise (2, toSamples (0.02), 12), toSamples (seconds));

    Lab::Project project (module, rate);

    for (auto track = 0; track < 2; ++track)
        choosePreset (project.addTrack (SourceType::Music, audio), DVT::SoundGoalType::MusicLeveling, softMusic);

    for (auto pass = 1; pass <= 3; ++pass)
    {
        const auto peakDb = getPeakDb (project.exportOffline().mix);
        EXPECT_LE (peakDb, -0.3) << pass;
        // The lower bound shows that the bangs did come close to the ceiling. A mix that was
        // merely too quiet would pass the check above.
        EXPECT_GT (peakDb, -1.0) << pass;
    }
}

TEST_P (Mixing, PlayingAtAnySpeedTeachesTheSameCurvesAsExporting)
{
    std::vector<Lab::Curves> exported;

    {
        // This scene ends with the block, so its instances are gone before a playing scene creates
        // its own.
        Scene scene (module);
        scene.mix();

        for (auto* instance : scene.getInstances())
            exported.push_back (getCurves (*instance));
    }

    for (const auto speed : { 1.0, 8.0, std::numeric_limits<double>::infinity() })
    {
        Scene scene (module);

        // The first pass teaches the tracks, and the second the master.
        for (const auto numTaught : { scene.tracks.size(), exported.size() })
        {
            scene.play (speed, { .keepAudio = false });

            // The count is 4 after the first pass and 5 after the second, when the master must
            // match as well. The curves may arrive some time after playing has stopped, hence the
            // waiting.
            for (size_t i = 0; i < numTaught; ++i)
                ASSERT_TRUE (waitUntil ([&] { return Lab::areAlike (getCurves (*scene.getSlot (i)), exported[i]); }))
                    << "instance " << i << " at speed " << speed;
        }
    }
}

TEST_P (Mixing, AnExportStraightAfterPlayingUsesAllThatWasHeard)
{
    const auto expected = Scene (module).mix();

    Scene scene (module);
    scene.play (std::numeric_limits<double>::infinity(), { .keepAudio = false });
    const auto rendering = scene.exportOffline();

    // Compares the tracks alone: after a single pass of playing, the master has not yet learnt
    // from settled tracks.
    for (size_t i = 0; i < expected.tracks.size(); ++i)
        EXPECT_LT (largestDifference (rendering.tracks[i], expected.tracks[i]), inaudible) << i;
}

TEST_P (Mixing, AReopenedProjectExportsAsItDidBeforeInWhateverOrderItIsRestored)
{
    using Order = std::array<size_t, 5>;
    Scene scene (module);
    const auto before = scene.mix();

    // Index 4 is the master, which is restored last, first and in the middle. The scene is carried
    // over, so each order starts from what the one before restored.
    for (const auto& order : { Order { 0, 1, 2, 3, 4 }, Order { 4, 3, 2, 1, 0 }, Order { 3, 0, 4, 2, 1 } })
    {
        std::map<size_t, juce::MemoryBlock> states;

        // Each is saved just before it goes, when some of its siblings have gone already.
        for (const auto i : order)
        {
            states[i] = scene.getSlot (i)->save();
            scene.getSlot (i).reset();
            deliverPostedMessages();
        }

        for (const auto i : order)
        {
            auto& instance = *(scene.getSlot (i) = module.createInstance (scene.getKind (i)));
            instance.restore (states[i]);
            instance.prepare ({ .sampleRate = rate });
            deliverPostedMessages();
        }

        // One export has to match at once, so the curves must have come back with the states.
        EXPECT_LT (largestDifference (scene.exportOffline().mix, before.mix), inaudible) << "first was " << order[0];
    }
}
} // namespace OVM::Test
