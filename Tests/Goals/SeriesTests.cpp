/*
 * Fixes the exact results of the functions for series: thinning with guards, the track level, the
 * conversion to break points and the printed form. They are called directly, with no track or job
 * involved.
 */
#include "SeriesSupport.h"

namespace OVM::Test
{
TEST (Series, IsThinnedToItsCornersAndGuardedWhereTheAnalysisEnds)
{
    // Points on a straight line are dropped, and a zero stands one block, 512 samples, outside a
    // stretch. The step from 512 to 2560 is 2048 and gets bridged; to 2561 it is 2049, so zeros go
    // in at 1024 and 2049.
    const std::tuple<const char*, Series, Series> cases[] = {
        { "nothing", {}, {} },
        { "one point", { { 1024, 3 } }, { { 512, 0 }, { 1024, 3 }, { 1536, 0 } } },
        { "flat", seriesOf ({ { 10, 3 } }), { { -512, 0 }, { 0, 3 }, { 4608, 3 }, { 5120, 0 } } },
        { "a slope and its corner",
          { { 0, 1 }, { 512, 2 }, { 1024, 3 }, { 1536, 3 }, { 2048, 3 } },
          { { -512, 0 }, { 0, 1 }, { 1024, 3 }, { 2048, 3 }, { 2560, 0 } } },
        { "a block missing after the first",
          { { 0, 3 }, { 1024, 3 }, { 1536, 3 } },
          { { -512, 0 }, { 0, 3 }, { 512, 0 }, { 1024, 3 }, { 1536, 3 }, { 2048, 0 } } },
        { "too short for a gap",
          { { 0, 3 }, { 512, 3 }, { 2560, 3 }, { 3072, 3 } },
          { { -512, 0 }, { 0, 3 }, { 3072, 3 }, { 3584, 0 } } },
        { "a gap",
          { { 0, 3 }, { 512, 3 }, { 2561, 3 }, { 3073, 3 } },
          { { -512, 0 }, { 0, 3 }, { 512, 3 }, { 1024, 0 }, { 2049, 0 }, { 2561, 3 }, { 3073, 3 }, { 3585, 0 } } },
        { "a last point on its own",
          { { 0, 3 }, { 512, 3 }, { 9216, 3 } },
          { { -512, 0 }, { 0, 3 }, { 512, 3 }, { 1024, 0 }, { 512, 3 }, { 1024, 0 } } },
    };

    for (const auto& [name, gains, expected] : cases)
        EXPECT_EQ (smoothenLinesWithGuards (gains, lineToleranceDb), expected) << name;
}

TEST (Series, TrackLevelIsAHighPercentileOnceTwoSecondsAreAudible)
{
    // Two seconds are 187.5 blocks at 48000, cut to 187, and 172 at 44100; with fewer the default
    // of -16 is returned. Blocks at -50 do not count as audible. Of 187 blocks the three loudest
    // are passed over, which gives -12.
    const std::tuple<std::vector<Blocks>, int, float> cases[] = {
        { { { 186, -20 } }, 48000, -16 }, { { { 186, -20 }, { 50, -50 } }, 48000, -16 },
        { { { 172, -20 } }, 44100, -20 }, { { { 3, -5 }, { 1, -12 }, { 183, -20 } }, 48000, -12 },
        { { { 187, -40 } }, 48000, -34 }, { {}, 1, -16 },
    };

    for (const auto& [runs, sampleRate, levelDb] : cases)
        EXPECT_EQ (getTrackLevel (seriesOf (runs), -16, sampleRate), levelDb);
}

TEST (Series, BecomesLinearBreakPointsInWhichTheLaterOfTwinsCounts)
{
    // 6 dB would be a gain of about 2, but the later 20 dB at the same position wins with 10. The
    // -100 dB becomes exactly 0.
    const auto breakPoints = toBreakPoints ({ { 0, 6 }, { 512, -100 }, { 0, 20 } });

    ASSERT_EQ (breakPoints.size(), 2u);
    EXPECT_NEAR (breakPoints.at (0), 10.0, 1e-5);
    EXPECT_EQ (static_cast<double> (breakPoints.at (512)), 0.0);
}

TEST (Series, IsPrintedFourPointsToALine)
{
    testing::internal::CaptureStdout();
    printGainDBMap (seriesOf ({ { 4, 3 }, { 1, -0.5f } }));
    EXPECT_EQ (testing::internal::GetCapturedStdout(),
               "{ { 0, 3 }, { 512, 3 }, { 1024, 3 }, { 1536, 3 }, \n{ 2048, -0.5 }, };\n");
}
} // namespace OVM::Test
