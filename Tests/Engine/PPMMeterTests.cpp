/*
 * Feeds constant samples to the meter and checks its level for instant rise, timed fall, the cut
 * to zero and odd sample rates.
 */
#include "Engine/PPMMeter.h"

#include <gtest/gtest.h>

using namespace OVM;

namespace
{
// The meter keeps its state between calls, so successive calls continue one signal.
float levelAfter (PPMMeter& meter, float sample, int count = 1)
{
    const std::vector<float> samples ((size_t) count, sample);
    meter.process (samples.data(), count);
    return meter.level;
}
} // namespace

TEST (PPMMeter, RisesAtOnceAndHoldsASteadyLevel)
{
    PPMMeter meter;
    EXPECT_EQ (levelAfter (meter, -0.25f), 0.25f);
    EXPECT_EQ (levelAfter (meter, 0.25f), 0.25f);
    // An empty block leaves the level alone.
    EXPECT_EQ (levelAfter (meter, 1.0f, 0), 0.25f);
    // 9600 samples are a fifth of a second at 48000, the rate in force when none is set.
    EXPECT_NEAR (levelAfter (meter, 0.0f, 9600), 0.125f, 1.0e-3f);
}

TEST (PPMMeter, HalvesEveryFifthOfASecondUntilItDropsToZero)
{
    for (const auto rate : { 44100, 48000, 96000 })
    {
        PPMMeter meter;
        meter.setSampleRate (rate);
        levelAfter (meter, 1.0f);

        EXPECT_NEAR (levelAfter (meter, 0.0f, rate / 5), 0.5f, 1.0e-3f) << rate;
        // 3.3 seconds in all are 16.5 halvings, about 1.08e-5. The next 0.05 seconds lead to about
        // 0.91e-5, which must already count as zero.
        EXPECT_GT (levelAfter (meter, 0.0f, rate * 31 / 10), 0.0f) << rate;
        EXPECT_EQ (levelAfter (meter, 0.0f, rate / 20), 0.0f) << rate;
    }
}

TEST (PPMMeter, StillFallsAtANonsensicalSampleRate)
{
    for (const auto rate : { 0, -1, -48000 })
    {
        PPMMeter meter;
        meter.setSampleRate (rate);
        levelAfter (meter, 1.0f);
        EXPECT_LT (levelAfter (meter, 0.0f, 512), 1.0f) << rate;
    }
}
