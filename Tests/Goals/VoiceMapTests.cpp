/*
 * Checks how voice detection becomes the envelope that ducks other sound. Loudness series are
 * turned into maps of positions where voice starts or ends, the maps of several tracks are merged,
 * short pauses and sounds are removed, and what is left gets ramps from which the duck amount at a
 * position is read. Positions are in samples and may be negative.
 */
#include "Goals/VoiceMap.h"
#include "SeriesSupport.h"

namespace OVM::Test
{
namespace
{
    constexpr auto on = HasVoice::Voice, off = HasVoice::NoVoice;
}

TEST (VoiceMap, BridgesShortPausesDropsShortSoundsAndRampsTheRest)
{
    // Each ramp begins 12000 samples before the voice starts and is complete 21600 after it; the
    // end mirrors this. So voice from 100000 to 400000 gives 88000, 121600, 378400 and 412000.
    const VoiceMap oneRegion { { 88000, off }, { 121600, on }, { 378400, on }, { 412000, off } };

    // The limits are exact: a pause of 95999 samples is bridged and one of 96000 is kept; a sound
    // of 47999 is dropped and one of 48000 is kept.
    const std::tuple<const char*, VoiceMap, VoiceMap> cases[] = {
        { "plain", { { 0, off }, { 100000, on }, { 400000, off } }, oneRegion },
        { "a short pause",
          { { 0, off }, { 100000, on }, { 200000, off }, { 295999, on }, { 400000, off } },
          oneRegion },
        { "a pause of two seconds",
          { { 100000, on }, { 200000, off }, { 296000, on } },
          { { 88000, off }, { 121600, on }, { 178400, on }, { 212000, off }, { 284000, off }, { 317600, on } } },
        { "a short sound", { { -200000, on }, { -152001, off }, { 100000, on }, { 400000, off } }, oneRegion },
        { "a sound of one second",
          { { 100000, on }, { 148000, off } },
          { { 88000, off }, { 121600, on }, { 126400, on }, { 160000, off } } },
        { "an early start", { { 0, off }, { 24000, on } }, { { 12000, off }, { 45600, on } } },
        { "nobody speaks", { { 0, off } }, {} },
    };

    for (const auto& [name, map, envelope] : cases)
        EXPECT_EQ (processHasVoiceMap (map, rate), envelope) << name;

    // The lengths follow the sample rate: the lead is 11025 samples at 44100, so this ramp starts
    // exactly at 0.
    EXPECT_EQ (makeRamps ({ { 11025, on } }, 44100), (VoiceMap { { 0, off }, { 30869, on } }));
}

TEST (VoiceMap, HasVoiceWhereverAnyTrackHas)
{
    // A handover at the same position leaves no gap, and a track counts as silent before its first
    // entry.
    const std::tuple<const char*, std::vector<VoiceMap>, VoiceMap> cases[] = {
        { "overlapping",
          { { { 0, off }, { 100, on }, { 300, off } }, { { 0, on }, { 200, off } } },
          { { 0, on }, { 300, off } } },
        { "handing over", { { { 0, on }, { 100, off } }, { { 0, off }, { 100, on } } }, { { 0, on } } },
        { "a track that begins silent",
          { { { 0, on }, { 300, off } }, { { 100, off } } },
          { { 0, on }, { 300, off } } },
    };

    for (const auto& [name, maps, merged] : cases)
        EXPECT_EQ (mergeHasVoiceMaps (maps), merged) << name;
}

TEST (VoiceMap, ATrackThatEndsInSpeechHoldsTheDuckOnlyWhileNoOtherIsFarAhead)
{
    const auto speech = seriesOf ({ { 100, -20 } });
    const auto withSilentTrackOf = [&] (int blocks) {
        return createHasVoiceMap ({ speech, seriesOf ({ { blocks, -100 } }), {} }, -55, rate);
    };

    // The speech ends with its series at block 100, and no entry says that it stopped. One block
    // more of the other track, 188 instead of 187 past that end, makes the lead exceed 96000
    // samples (188 * 512 = 96256), and the end is then taken as silence. The empty third track
    // changes nothing.
    EXPECT_EQ (withSilentTrackOf (100 + 187), (VoiceMap { { 0, on } }));
    EXPECT_EQ (withSilentTrackOf (100 + 188), (VoiceMap { { 0, on }, { 100 * 512, off } }));
}

TEST (VoiceMap, SpeechIsWithinFortyDecibelsOfTheLoudestVoiceAndAboveTheNoiseFloor)
{
    for (const auto& [loudestDb, db, isSpeech] : { std::tuple { -10.0f, -49.0f, true },
                                                   { -10.0f, -50.0f, false },
                                                   { -30.0f, -54.0f, true },
                                                   { -30.0f, -55.0f, false },
                                                   { -10.0f, NAN, false } })
    {
        // The loud block sets the reference but is too short to count as a voice itself, so the
        // envelope depends on the second track alone. With a loudest level of -30 the limit is the
        // floor of -55, not -70.
        const auto other = seriesOf ({ { 1, loudestDb }, { 1, -100 } });
        EXPECT_EQ (createVoiceEnvelope ({ other, seriesOf ({ { 200, db } }) }, rate).empty(), ! isSpeech) << db;
    }
}

TEST (VoiceMap, DucksNothingBeforeTheFirstRiseOrWithoutAVoice)
{
    const auto envelope = createVoiceEnvelope ({ seriesOf ({ { 375, -100 }, { 200, -20 } }, 512000) }, rate);
    const int64 start = 512000 + 375 * 512;

    // The ramp runs from start - 12000 to start + 21600, so start + 4800 is its middle and gives
    // half of the 10 dB. The series ends in speech, so the duck holds however far the position
    // lies beyond it.
    for (const auto& [position, amountDb] : { std::pair<int64, float> { 0, 0 },
                                              { start - 12000, 0 },
                                              { start + 4800, 5 },
                                              { start + 21600, 10 },
                                              { start * 10, 10 } })
        EXPECT_FLOAT_EQ (getDuckAmountDb (envelope, position, 10), amountDb) << position;

    EXPECT_EQ (getDuckAmountDb (createVoiceEnvelope ({}, rate), 0, 10), 0);
}
} // namespace OVM::Test
