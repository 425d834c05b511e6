/*
 * Sends an impulse through each side at a different sample, so the output shows directly how much
 * each side keeps and passes on.
 */
#include "Chain.h"

using namespace OVM;
using namespace OVM::Test;

TEST (MakeMonoAFX, MixesTheSidesByValueTimesAmount)
{
    // A side keeps 1 - value * amount / 2, but not less than 0: 1 * 0.5 keeps 0.75 and passes 0.25
    // across, while 3 stops at 0 and swaps the sides.
    for (const auto [value, amount, own] : { std::array { 0.0f, 1.0f, 1.0f },
                                             { 1.0f, 1.0f, 0.5f },
                                             { 1.0f, 0.5f, 0.75f },
                                             { 3.0f, 1.0f, 0.0f },
                                             { -1.0f, 1.0f, 1.5f } })
    {
        Chain chain (EffectType::MakeMono, { { 0, value } });
        chain.setAmount (amount);

        EXPECT_EQ (chain.playChannels ({ { 1.0f, 0.0f }, { 0.0f, 1.0f } }),
                   (std::vector<Samples> { { own, 1.0f - own }, { 1.0f - own, own } }));
        EXPECT_EQ (chain.play (noise (1.0f, 64)), noise (1.0f, 64));
    }
}
