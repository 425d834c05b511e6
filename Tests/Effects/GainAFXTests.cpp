/*
 * Plays constant signals through a gain effect, so that the output shows the gain at each sample.
 * The tests cover how the goal's amount scales the gain in dB, how it moves within a block, and
 * what happens at the first block or after a jump. Except for the fade-in test, they play at
 * midTimeline to keep the fade out of the results.
 */
#include "Chain.h"

using namespace OVM;
using namespace OVM::Test;

TEST (GainAFX, ShapesTheGainByTheGoalsAmount)
{
    // The amount becomes a factor on the dB value: 0.5 halves it, 1.375 doubles it, 1.75 makes it
    // three times and 2 seven times as large, so -6.02 dB ends at -42.14 dB. A gain of 0 counts as
    // -100 dB when halved, which gives -50 dB.
    for (const auto [value, amount, expectedDb] : { std::array { 0.5f, 0.0f, 0.0f },
                                                    { 0.5f, 1.0f, -6.02f },
                                                    { 0.5f, 1.375f, -12.04f },
                                                    { 0.5f, 1.75f, -18.06f },
                                                    { 0.5f, 2.0f, -42.14f },
                                                    { 2.0f, 0.5f, 3.01f },
                                                    { 0.0f, 1.0f, silenceDb },
                                                    { 0.0f, 0.5f, -50.0f } })
    {
        Chain chain (EffectType::Gain, { { 0, value } });
        chain.setAmount (amount);

        for (const auto& channel : chain.playChannels ({ constant (1.0f), constant (1.0f) }))
            EXPECT_NEAR (gainToDb (channel.front()), expectedDb, 0.01f) << value << " " << amount;
    }
}

TEST (GainAFX, RampsFromABlocksFirstSampleToItsLast)
{
    // The point at 8.0 lies one sample past the block. A ramp that aimed at the next block's start
    // would run into it.
    Chain chain (EffectType::Gain, { { midTimeline, 1.0 }, { midTimeline + 4, 0.5 }, { midTimeline + 5, 8.0 } });
    EXPECT_EQ (chain.play (constant (1.0f, 5)), (Samples { 1.0f, 0.875f, 0.75f, 0.625f, 0.5f }));
}

TEST (GainAFX, GlidesOverLargeStepsOnlyInContinuousPlay)
{
    // A step of more than about 2 dB is spread over the block if that block starts at most 4096
    // samples after the one before.
    for (const auto& [stepDb, advance, glides] :
         { std::tuple { -6.0f, 512, true }, { 2.1f, 4096, true }, { -6.0f, 4097, false }, { -1.9f, 512, false } })
    {
        const auto gain = dbToGain (stepDb);
        // The first block ends on the last sample at 1.0, so the whole step falls between the two
        // blocks.
        Chain chain (EffectType::Gain, { { midTimeline + 511, 1.0 }, { midTimeline + 512, gain } });
        chain.play (constant (1.0f));
        const auto out = chain.play (constant (1.0f), midTimeline + advance);

        EXPECT_NEAR (out.front(), glides ? 1.0f : gain, 1.0e-5f) << stepDb << " " << advance;
        EXPECT_NEAR (out.back(), gain, 1.0e-4f);
    }
}

TEST (GainAFX, FadesInOnlyNearTheStartOfTheTimeline)
{
    // Each position gets a new Chain, since the fade belongs to an effect's first block.
    for (const auto& [position, firstSample] :
         { std::pair { 0, 0.0f }, { -4096, 0.0f }, { -4097, 1.0f }, { 4097, 1.0f } })
        EXPECT_EQ (Chain (EffectType::Gain, { { 0, 1.0 } }).play (constant (1.0f), position).front(), firstSample);
}
