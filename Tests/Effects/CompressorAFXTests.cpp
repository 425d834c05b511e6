/*
 * Checks how the compressor's settings text is parsed, then plays constant levels through a Chain
 * and compares the output in dB with the level that the settings imply. Constant input makes the
 * gain readable from single samples: the last one for the settled state, chosen ones for attack
 * and release. The times in samples assume 48 kHz, and audio leaves 256 samples after it went in.
 */
#include "Chain.h"
#include "Effects/CompressorAFX.h"

using namespace OVM;
using namespace OVM::Test;

TEST (CompressorAFX, ReadsItsSettingsText)
{
    using Numbers = std::array<float, 7>;

    // The fields are ratio, threshold, attack, release, make-up, pre-threshold and post-threshold.
    // With five fields both limits are -0.5; once a sixth is there, a missing seventh is 0. Text
    // that is no number reads as 0, and "3x" as 3.
    for (const auto& [text, expected] :
         { std::pair { "4.00|-18.00|2.00|120.00|7.00|-1.00|-2.00", Numbers { 4, -18, 2, 120, 7, -1, -2 } },
           { "2|-10|5|50|1", { 2, -10, 5, 50, 1, -0.5f, -0.5f } },
           { "2|-10|5|50|1|-3", { 2, -10, 5, 50, 1, -3, 0 } },
           { "3x|nan|word", { 3, 0, 0, 0, 0, -0.5f, -0.5f } },
           { "", { 0, 0, 0, 0, 0, -0.5f, -0.5f } } })
    {
        const auto c = juce::VariantConverter<CompressorAFX::Controls>::fromVar (text);
        EXPECT_EQ ((Numbers { c.ratio, c.threshold, c.attack, c.release, c.makeup, c.preThreshold, c.postThreshold }),
                   expected)
            << text;
    }
}

TEST (CompressorAFX, SettlesWhereItsSettingsSay)
{
    // The louder side is at -10 dB. In the first case it is 10 dB over the threshold, which a
    // ratio of 4 turns into 2.5 dB: -17.5 dB, plus 7 dB of make-up is -10.5 dB.
    for (const auto& [settings, expectedDb] : { std::pair { "4|-20|2|120|7|0|0", -10.5f },
                                                { "4|-6|2|120|3|0|0", -7.0f },     // below the threshold
                                                { "0.5|-20|2|120|3|0|0", -7.0f },  // a ratio below 1 is 1
                                                { "1|0|2|120|3|-20|0", -17.0f },   // limited before the make-up
                                                { "1|0|2|120|3|0|-20", -20.0f } }) // and after it
    {
        Chain chain (EffectType::Compressor, { { 0, settings } });
        // The left side, 20 dB lower, must get the same gain as the right and so stay 20 dB lower,
        // even where it is below the threshold itself. The right side is negative, so the level
        // has to come from the magnitude.
        const auto out =
            chain.playChannels ({ constant (dbToGain (-30.0f), 9600), constant (-dbToGain (-10.0f), 9600) });

        EXPECT_NEAR (gainToDb (out[0].back()), expectedDb - 20.0f, 0.01f) << settings;
        EXPECT_NEAR (gainToDb (-out[1].back()), expectedDb, 0.01f) << settings;
    }
}

TEST (CompressorAFX, AttacksAndReleasesWithItsTimeConstants)
{
    constexpr int latency = 256;
    const auto oneOverE = std::exp (-1.0f);

    // An attack of 10 ms is 480 samples, one time constant. An attack of 0 acts like 0.1 ms, or
    // 4.8 samples, so a single sample covers 1 / 4.8 of a time constant.
    for (const auto& [settings, attackSamples, timeConstants] :
         { std::tuple { "4|-20|10|100|0|0|0", 480, 1.0f }, { "4|-20|0|100|0|0|0", 1, 1.0f / 4.8f } })
    {
        Chain chain (EffectType::Compressor, { { 0, settings } });
        const auto loud = chain.play (constant (dbToGain (-10.0f), 9600));
        const auto quiet = chain.play (constant (dbToGain (-30.0f), 9600));

        EXPECT_EQ (loud[latency - 1], 0.0f);
        // The first loud sample to leave already has one step of the attack, hence the - 1. After
        // 480 steps 63% of the 7.5 dB is reached, about 4.74 dB.
        EXPECT_NEAR (gainToDb (loud[latency + attackSamples - 1]), -10.0f - 7.5f * (1.0f - std::exp (-timeConstants)),
                     0.01f);
        EXPECT_NEAR (gainToDb (quiet[latency + 4800 - 1]), -30.0f - 7.5f * oneOverE, 0.01f);
    }
}

TEST (CompressorAFX, ReleasesTowardNoReductionUntilItMeetsTheTargetOfAQuieterLevel)
{
    constexpr int latency = 256;
    // The factor by which the reduction shrinks per sample: 120 ms are 5760 samples.
    const auto releaseCoefficient = std::exp (-1.0f / (120.0f * 0.001f * 48000.0f));

    Chain chain (EffectType::Compressor, { { 0, "4|-20|2|120|0|0|0" } });
    chain.play (constant (dbToGain (-10.0f), 9600));                      // 7.5 dB of reduction
    // After 2000 samples 5.3 dB of the 7.5 are left. The decay would reach 3.75 dB after about
    // 3993 samples, so at 4000 the target has just taken over.
    const auto quieter = chain.play (constant (dbToGain (-15.0f), 9600)); // whose target is 3.75 dB

    // A release toward the target would still take 6.4 and 5.6 dB away.
    for (const auto& [samples, reductionDb] :
         { std::pair { 2000, 7.5f * std::pow (releaseCoefficient, 2000.0f) }, { 4000, 3.75f } })
        EXPECT_NEAR (-15.0f - gainToDb (quieter[latency + samples - 1]), reductionDb, 0.01f) << samples;
}
