/*
 * Checks the numbers that presets produce, as the gain and compressor settings that end up in a
 * track's effects. A track learns some loudness, presets are chosen, and the effect is read
 * straight away, since a choice updates it synchronously. Indices that belong to no preset are
 * covered as well, and so is a preset table on the desktop that takes the place of the built-in
 * one.
 */
#include "BinaryData.h"
#include "Track.h"

namespace OVM::Test
{
using namespace SoundGoalType;

TEST (Presets, SetTheGainOfTheirTrack)
{
    using Choices = std::vector<std::pair<SoundGoalType::Type, int>>;
    // It sounds in blocks 350 to 449, so block 400, where the gain is read, lies both in it and in
    // the speech.
    const std::vector<Blocks> oneEffect { { 350, -100 }, { 100, -20 }, { 50, -100 } };

    // Music gets its levelling minus its ducking: at -20 that is 9 - 11 = -2 by default, while
    // levelling preset 6 gives 0 and ducking preset 3 takes off 20. Voices and masters may be
    // heard for less than 400 blocks, because their gain holds beyond the end.
    const std::tuple<const char*, SourceType::Type, Choices, std::vector<Blocks>, float> cases[] = {
        { "a new voice", SourceType::Voice, {}, {}, 12 },
        { "varying voice", SourceType::Voice, {}, { { 200, -20 }, { 600, -26 } }, 11 },
        { "constant voice", SourceType::Voice, { { Leveling, 1 } }, { { 200, -20 }, { 600, -26 } }, 6 },
        { "constant voice, barely heard", SourceType::Voice, { { Leveling, 1 } }, { { 186, -20 } }, 1 },
        { "new music", SourceType::Music, {}, {}, 0 },
        { "music", SourceType::Music, {}, steadyMusic, -2 },
        { "soft music, subtly ducked", SourceType::Music, { { MusicLeveling, 2 }, { Ducking, 1 } }, steadyMusic, -10 },
        { "music that is only ducked", SourceType::Music, { { MusicLeveling, 6 }, { Ducking, 3 } }, steadyMusic, -20 },
        { "no such presets", SourceType::Music, { { MusicLeveling, -7 }, { Ducking, 99 } }, steadyMusic, -18 },
        { "an effect", SourceType::SoundFX, {}, oneEffect, -4 },
        { "a ducked effect", SourceType::SoundFX, { { SoundFXDucking, 2 } }, oneEffect, -19 },
        { "only ducked", SourceType::SoundFX, { { SoundFXLeveling, 6 }, { SoundFXDucking, 1 } }, oneEffect, -5 },
        { "a new master", SourceType::Master, {}, {}, 0 },
        { "online", SourceType::Master, {}, { { 200, -26 } }, 16 },
        { "broadcast", SourceType::Master, { { Mastering, 2 } }, { { 200, -26 } }, 6 },
        { "a quiet master", SourceType::Master, { { Mastering, 3 } }, { { 200, -45 } }, 18 },
    };

    // Made before the cases, so that music and effects find a voice to duck under. It speaks in
    // blocks 200 to 574.
    Track speaker (SourceType::Voice);
    speaker.learn (earlySpeech);

    for (const auto& [name, type, choices, loudness, gainDb] : cases)
    {
        Track track (type);
        track.learn (loudness);

        for (const auto& [goal, index] : choices)
            track.choose (goal, index);

        EXPECT_EQ (track.getGainDb (inEarlySpeech), gainDb) << name;
    }
}

TEST (Presets, SetTheCompressor)
{
    const auto getSettings = [] (const Track& track)
    { return AudioEffectDVT (track.getEffect (AudioEffectType::Compressor)).getBreakPoints().at (0).toString(); };

    Track voice (SourceType::Voice), master (SourceType::Master);
    EXPECT_EQ (getSettings (voice), "2.00|-22.00|1.00|200.00|10.00|-8.00|-3.00");
    EXPECT_EQ (getSettings (master), "4.00|-12.00|40.00|40.00|2.00|-0.00|-0.00");

    master.choose (Dynamics, 2);
    EXPECT_EQ (getSettings (master), "2.50|-12.00|1.00|250.00|7.00|-0.00|-0.00");

    // Music has no presets for dynamics.
    SoundGoalModuleDVT (voice.getGoal (Dynamics)).belongsToSourceType = SourceType::Music;
    AudioEffectDVT (voice.getEffect (AudioEffectType::Compressor)).belongsToSourceType = SourceType::Music;
    ChannelInfoDVT (voice.instance.getChannelInfo()).type = SourceType::Master;
    ChannelInfoDVT (voice.instance.getChannelInfo()).type = SourceType::Music;
    // Differs from the strings of the voice and the master, so no settings of the earlier types
    // are left.
    EXPECT_EQ (getSettings (voice), "4.00|-20.00|10.00|300.00|0.00|-0.50|-0.50");
}

TEST (Presets, FromTheDesktopCanSwitchLevelingAndMakeupOff)
{
    const auto table = juce::String::fromUTF8 (BinaryData::TechnicalPresets_xml, BinaryData::TechnicalPresets_xmlSize);
    const auto file =
        juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("TechnicalPresets.xml");
    // Written before the tracks are made, so that they find it. The quotes limit the change to
    // values that are exactly 100.0 or true.
    ASSERT_TRUE (file.create()
                 && file.replaceWithText (table.replace ("\"100.0\"", "\"0.0\"").replace ("\"true\"", "\"false\"")));

    for (const auto type : { SourceType::Voice, SourceType::Master })
    {
        Track track (type);
        track.learn (steadyMusic);
        EXPECT_EQ (track.getCurve(), (Series { { 0, 0 } }));
    }
}
} // namespace OVM::Test
