/*
 * Follows loudness on its way to a gain curve: it is cut at silences, each stretch gets one level
 * by either of two rules, and the levels become gains that are lowered where there is a voice. The
 * cutting and the rules are tested alone first, then together through processLoudness.
 */
#include "Goals/StretchCurve.h"
#include "SeriesSupport.h"

namespace OVM::Test
{
using namespace StretchCurve;

TEST (StretchCurve, ATenthOfASecondOfSilenceEndsAStretch)
{
    // A tenth of a second is 9.4 blocks at 48000 and 8.6 at 44100, cut to 9 and 8; at 1000 it is
    // less than a block, and one is needed. A block at -84 starts the count anew, so two runs of 8
    // do not add up.
    const std::tuple<const char*, std::vector<Blocks>, int, std::vector<size_t>> cases[] = {
        { "nine blocks", { { 5, -20 }, { 9, -85 }, { 3, -20 } }, 48000, { 5, 3 } },
        { "eight blocks", { { 5, -20 }, { 8, -85 }, { 3, -20 } }, 48000, { 16 } },
        { "eight at a lower rate", { { 5, -20 }, { 8, -85 }, { 3, -20 } }, 44100, { 5, 3 } },
        { "a rate at which one block is enough", { { 5, -20 }, { 1, -85 }, { 3, -20 } }, 1000, { 5, 3 } },
        { "interrupted", { { 5, -20 }, { 8, -85 }, { 1, -84 }, { 8, -85 }, { 3, -20 } }, 48000, { 25 } },
        { "quiet edges", { { 4, -73 }, { 5, -72 }, { 4, -73 }, { 9, -85 } }, 48000, { 5 } },
        { "open at the end", { { 5, -20 }, { 8, -85 } }, 48000, { 13 } },
    };

    for (const auto& [name, runs, sampleRate, expected] : cases)
    {
        std::vector<size_t> lengths;

        for (const auto& stretch : segmentOnSilence (seriesOf (runs), sampleRate))
            lengths.push_back (stretch.size());

        EXPECT_EQ (lengths, expected) << name;
    }
}

TEST (StretchCurve, GivesEachStretchOneLevel)
{
    // By percentile, the loudest of 50 audible blocks wins, but of 51 the second. The loudness
    // results fit the summed energy divided by the square root of the block count: 100 blocks at
    // -20 sum to 0 dB, and 10 less is -10. Blocks at -35 are left out, while those at -34 count.
    const std::tuple<LevelRule, std::vector<Blocks>, float> cases[] = {
        { replaceWithPercentile, { { 1, -10 }, { 49, -20 }, { 99, -50 } }, -10 },
        { replaceWithPercentile, { { 1, -10 }, { 50, -20 } }, -20 },
        { replaceWithPercentile, { { 50, -40 } }, -30 },
        { replaceWithPercentile, { { 50, -60 }, { 1, NAN } }, -30 },
        { replaceWithLoudnessLevel, { { 1, -20 } }, -20 },
        { replaceWithLoudnessLevel, { { 100, -20 } }, -10 },
        { replaceWithLoudnessLevel, { { 1, -10 }, { 9, -35 } }, -10 },
        { replaceWithLoudnessLevel, { { 1, -10 }, { 9, -34 } }, -14.847f },
        { replaceWithLoudnessLevel, { { 2, NAN } }, -50 },
    };

    for (const auto& [rule, runs, levelDb] : cases)
        for (const auto& point : rule (seriesOf (runs)))
            ASSERT_NEAR (point.db, levelDb, 0.001f);
}

TEST (StretchCurve, LevelsEachStretchAndLowersItByTheEnvelope)
{
    // The target of -11 turns -20 into a gain of 9 and -25 into 14. From 15360 to 19456 the gain
    // slides down by 11 as the voice sets in. Without makeup the gains are 0, but the fall
    // remains.
    const auto loudness = seriesOf ({ { 10, -20 }, { 10, -100 }, { 80, -25 } });
    const VoiceMap envelope { { 15360, HasVoice::NoVoice }, { 19456, HasVoice::Voice } };
    const auto process = [&] (const Series& series, bool doMakeup) {
        return processLoudness (series, { -11, doMakeup, 11 }, envelope, replaceWithPercentile, rate);
    };

    for (const auto& [doMakeup, first, second] : { std::tuple { true, 9.0f, 14.0f }, { false, 0.0f, 0.0f } })
        EXPECT_EQ (process (loudness, doMakeup), (Series { { -512, 0 },
                                                           { 0, first },
                                                           { 4608, first },
                                                           { 5120, 0 },
                                                           { 9728, 0 },
                                                           { 10240, second },
                                                           { 15360, second },
                                                           { 19456, second - 11 },
                                                           { 50688, second - 11 },
                                                           { 51200, 0 } }));

    // Silence alone yields no points, not even guards.
    EXPECT_EQ (process (seriesOf ({ { 50, -100 } }), true), Series());
}
} // namespace OVM::Test
