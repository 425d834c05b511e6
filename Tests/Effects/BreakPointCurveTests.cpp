/*
 * Reads curves at chosen samples and compares the results with numbers worked out by hand, first
 * for each interpolation around ordinary points, then at the far ends of the int64 range.
 */
#include "Effects/BreakPointCurve.h"

#include <gtest/gtest.h>

using namespace OVM;
using Points = std::map<int64, juce::var>;

TEST (BreakPointCurve, InterpolatesBetweenItsPointsAndIsConstantOutsideThem)
{
    struct Case
    {
        int64 sample;
        float step, linear, decibel;
    };

    // One value is text and has to read as the number it spells.
    const BreakPointCurve<float> curve (Points { { 0, 1.0 }, { 48000, "0.5" }, { 50000, 1.0 }, { 52000, 0.0 } });

    // At 24000, halfway from 1 to 0.5, the decibel reading is -3.01 dB, or 0.70711. A value of 0
    // counts as -100 dB on the way there, so 51000 gives -50 dB, or 0.00316, yet 52000 itself
    // gives exactly 0.
    for (const auto [sample, step, linear, decibel] : { Case { -5, 1.0f, 1.0f, 1.0f },
                                                        { 24000, 1.0f, 0.75f, 0.70711f },
                                                        { 47999, 1.0f, 0.50001f, 0.50001f },
                                                        { 48000, 0.5f, 0.5f, 0.5f },
                                                        { 51000, 1.0f, 0.5f, 0.00316f },
                                                        { 52000, 0.0f, 0.0f, 0.0f },
                                                        { 99999, 0.0f, 0.0f, 0.0f } })
    {
        EXPECT_EQ (curve.valueAt<Interpolation::Step> (sample), step) << sample;
        EXPECT_NEAR (curve.valueAt<Interpolation::Linear> (sample), linear, 1.0e-5f) << sample;
        EXPECT_NEAR (curve.valueAt<Interpolation::Decibel> (sample), decibel, 1.0e-5f) << sample;
    }
}

TEST (BreakPointCurve, IsExactToTheSampleAnywhereOnTheTimeline)
{
    constexpr auto first = std::numeric_limits<int64>::min(), last = std::numeric_limits<int64>::max();
    constexpr int64 tenHours = 10LL * 3600 * 48000;

    // Positions must be subtracted before they are rounded: a float cannot tell tenHours from
    // tenHours + 1, nor a double last - 4 from last - 3. The third distance, 2^64 - 1, is more
    // than an int64 holds; first / 2 lies 2^62 after first, a quarter of the way.
    for (const auto [from, sample, to] : { std::array { tenHours, tenHours + 1, tenHours + 4 },
                                           { last - 4, last - 3, last },
                                           { first, first / 2, last } })
    {
        const BreakPointCurve<float> curve (Points { { from, 0.0 }, { to, 1.0 } });
        EXPECT_EQ (curve.valueAt<Interpolation::Linear> (sample), 0.25f) << from;
    }
}
