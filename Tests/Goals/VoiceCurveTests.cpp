/*
 * Checks each stage that turns a voice's loudness per block of 512 samples into a gain curve: the
 * percentile, the replacement of gains in silence, the removal of short boosts and dips, and the
 * whole chain. The tables give runs of a block count and a level, which seriesOf() expands, so
 * most limits are pinned by two neighbouring counts or levels.
 */
#include "Goals/VoiceCurve.h"
#include "SeriesSupport.h"

namespace OVM::Test
{
using namespace VoiceCurve;

namespace
{
    struct SwingCase
    {
        const char* name;
        std::vector<Blocks> before, after {}; ///< nothing for "stays as it is"

        Series getExpected() const { return seriesOf (after.empty() ? before : after); }
    };
} // namespace

TEST (VoiceCurve, StepsToTheGainOfTheNextTakeJustBeforeItStarts)
{
    // The target of -15 gives 5 dB for the take at -20 and 11 dB for the one at -26. The second
    // take starts at block 563, and the step is complete 37 blocks (18944 samples) before it, so
    // that its first word has the right gain already.
    const auto loudness = seriesOf ({ { 375, -20 }, { 188, -100 }, { 375, -26 } });
    const int64 step = (375 + 188) * 512 - 18944, last = 937 * 512;

    EXPECT_EQ (processLoudness (loudness, -15, rate),
               (Series { { -512, 0 }, { 0, 5 }, { step - 512, 5 }, { step, 11 }, { last, 11 }, { last + 512, 0 } }));
}

TEST (VoiceCurve, HoldsAModerateGainWhileNothingButSilenceIsKnown)
{
    EXPECT_EQ (processLoudness ({}, -15, rate), Series());

    for (const auto db : { -100.0f, NAN, -INFINITY })
        EXPECT_EQ (processLoudness ({ { 0, db } }, -15, rate), (Series { { -512, 0 }, { 0, 12 } })) << db;
}

TEST (VoiceCurve, PercentileWindowShrinksTowardsTheEnds)
{
    Series rising;

    for (auto i = 0; i < 100; ++i)
        rising.push_back ({ i * blockSamples, static_cast<float> (i) });

    // The numbers fit a window of 46 blocks to each side. Block 50 sees the 93 values 4 to 96,
    // whose tenth percentile is 4 + 9 = 13; block 0 sees just 0 to 46, which gives 4. At 44100 a
    // second holds fewer blocks, so the window starts at 7 and gives 15.
    const auto result = percentilate (rising, 0.1f, 1.0f, rate);

    EXPECT_EQ (result[0], (SeriesPoint { 0, 4 }));
    EXPECT_EQ (result[50], (SeriesPoint { 50 * 512, 13 }));
    EXPECT_EQ (result[99], (SeriesPoint { 99 * 512, 57 }));
    EXPECT_EQ (percentilate (rising, 0.1f, 1.0f, 44100)[50].db, 15);
}

TEST (VoiceCurve, PausesGetTheGainOfTheLoudSpeech)
{
    // A gain counts as silence when it is over 30 or more than 24 above that of the loud speech.
    // It is then replaced by the speech's gain, but by 12 at most. The -9 of the bangs covers too
    // few blocks to become the reference.
    const SwingCase cases[] = {
        { "a pause", { { 90, 5 }, { 10, 84 } }, { { 100, 5 } } },
        { "24 dB above is still speech", { { 90, 5 }, { 5, 29 }, { 5, 30 } }, { { 90, 5 }, { 5, 29 }, { 5, 5 } } },
        { "both limits", { { 90, 20 }, { 5, 30 }, { 5, 31 } }, { { 90, 20 }, { 5, 30 }, { 5, 12 } } },
        { "a few bangs", { { 5, -9 }, { 85, 5 }, { 10, 84 } }, { { 5, -9 }, { 95, 5 } } },
    };

    for (const auto& row : cases)
        EXPECT_EQ (bypassSilence (seriesOf (row.before)), row.getExpected()) << row.name;
}

TEST (VoiceCurve, FlattensBoostsUnderThreeSecondsUnlessALastingOneIsNear)
{
    // A short boost stays if a lasting one is no farther away than the boost is long: 47 blocks
    // are near for a boost of 94, 141 are not. A boost cut off by an end of the series counts as
    // lasting. Flattening goes down to the higher neighbour, hence 3 and not 0 in the last case.
    const SwingCase cases[] = {
        { "280 blocks", { { 9, 0 }, { 280, 6 }, { 9, 0 } }, { { 298, 0 } } },
        { "281 blocks", { { 9, 0 }, { 281, 6 }, { 9, 0 } } },
        { "near a later one", { { 9, 0 }, { 94, 6 }, { 47, 0 }, { 469, 6 }, { 9, 0 } } },
        { "near an earlier one", { { 9, 0 }, { 469, 6 }, { 47, 0 }, { 94, 6 }, { 9, 0 } } },
        { "near one that the series cuts off", { { 9, 0 }, { 94, 6 }, { 47, 0 }, { 9, 6 } } },
        { "farther than its length",
          { { 9, 0 }, { 94, 6 }, { 141, 0 }, { 469, 6 }, { 9, 0 } },
          { { 244, 0 }, { 469, 6 }, { 9, 0 } } },
        { "two short ones", { { 9, 0 }, { 94, 6 }, { 47, 0 }, { 94, 6 }, { 9, 0 } }, { { 253, 0 } } },
        { "at the ends", { { 9, 6 }, { 400, 0 }, { 9, 6 } } },
        { "a staircase", { { 9, 0 }, { 50, 3 }, { 50, 6 }, { 9, 0 } }, { { 118, 0 } } },
        { "seen only from behind", { { 9, 0 }, { 50, 6 }, { 400, 3 } }, { { 9, 0 }, { 450, 3 } } },
    };

    for (const auto& row : cases)
        EXPECT_EQ (removeShortBoosts (seriesOf (row.before), rate), row.getExpected()) << row.name;
}

TEST (VoiceCurve, FillsDipsUnderASecond)
{
    // The mirror image: a dip is raised to its lower neighbour, and one at an end stays, as its
    // length is unknown.
    const SwingCase cases[] = {
        { "92 blocks", { { 9, 6 }, { 92, 0 }, { 9, 6 } }, { { 110, 6 } } },
        { "93 blocks", { { 9, 6 }, { 93, 0 }, { 9, 6 } } },
        { "at the ends", { { 9, 0 }, { 9, 6 }, { 9, 0 } } },
        { "seen only from behind", { { 9, 6 }, { 50, 0 }, { 200, 3 } }, { { 9, 6 }, { 250, 3 } } },
    };

    for (const auto& row : cases)
        EXPECT_EQ (removeShortDips (seriesOf (row.before), rate), row.getExpected()) << row.name;
}
} // namespace OVM::Test
