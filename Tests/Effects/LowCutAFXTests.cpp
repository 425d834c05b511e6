/*
 * Measures the low cut's response with sine tones, then drives it with noise while the corner is
 * extreme or leaps about.
 */
#include "Chain.h"

using namespace OVM;
using namespace OVM::Test;

TEST (LowCutAFX, IsASecondOrderButterworthOnEachChannel)
{
    // Two octaves below the corner a second-order slope gives -24.1 dB. The peak is taken from the
    // second half only, after the filter has settled.
    for (const auto [hz, expectedDb] : { std::array { 22.5, -24.1 }, { 90.0, -3.01 }, { 1000.0, 0.0 } })
    {
        const auto tone = sine (hz / 48000.0, 48000);
        const auto silence = constant (0.0f, 48000);
        const auto out = Chain (EffectType::LowCut, { { 0, "90.0" } }).playChannels ({ silence, tone }, 0, 100);

        EXPECT_EQ (out[0], silence);
        EXPECT_NEAR (gainToDb (*std::max_element (out[1].begin() + 24000, out[1].end())), expectedDb, 0.05) << hz;
    }
}

TEST (LowCutAFX, StaysStableWithACornerOutOfRange)
{
    // Ten seconds at 48 kHz give a slow build-up time to show.
    for (const auto hz : { -90.0, 0.0, 0.3, 1.0, 5.0, 23999.9, 24000.0, 30000.0, 1.0e30 })
    {
        const auto out = Chain (EffectType::LowCut, { { 0, hz } }).play (noise (1.0f, 480000));
        EXPECT_TRUE (std::ranges::all_of (out, [] (float sample) { return std::abs (sample) < 2.0f; })) << hz;
    }
}

TEST (LowCutAFX, StaysFiniteWithALeapingCorner)
{
    constexpr int length = 20000;
    Points points;

    for (int i = 0; i < length; ++i)
        points[i] = i % 2 == 0 ? 10 : 23900;

    // Both sizes are odd, so successive blocks start on opposite corners; with an even size each
    // would start at 10 Hz.
    for (const auto blockSize : { 1, 3 })
        EXPECT_TRUE (isFinite (Chain (EffectType::LowCut, points).play (noise (1.0f, length), 0, blockSize)));
}
