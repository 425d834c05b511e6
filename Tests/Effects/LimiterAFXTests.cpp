/*
 * Compares the limiter, sample for sample, with a plain reference that is easy to follow. limit
 * runs the DSP on its own with a window of N samples, and limitBySearching computes the same from
 * the whole signal. The last two tests go through a Chain and expect what the DSP gives with a
 * window of 256, whatever the block size.
 */
#include "Chain.h"
#include "Effects/LimiterAFX.h"

using namespace OVM;
using namespace OVM::Test;

namespace
{
template <int N>
Samples limit (Samples samples)
{
    LimiterAFX::DSP<N>().processInPlace ({ samples.data() }, (int) samples.size(), 1);
    return samples;
}

/** The limiter in its slowest and most obvious form, which searches the whole window whenever a peak has aged out. */
Samples limitBySearching (const Samples& in, int n, float attack, float shortfall, float reach)
{
    auto out = delayed (in, n);
    // The n zeros in front let the search look back over a full window from the first sample on.
    auto window = constant (0.0f, n);
    auto envelope = 0.0f, held = 0.0f;
    auto heldAge = 0;

    for (size_t i = 0; i < in.size(); ++i)
    {
        // Aims a little above the sample, because n + 1 attack steps leave the envelope short by a
        // fraction. From an envelope of 0, a peak of 1 gives 1 / 0.997 = 1.003, of which 99.7% is
        // 1.
        const auto aim = std::max ((std::abs (in[i]) - shortfall * envelope) / reach, std::abs (in[i]));
        window.push_back (aim > 0.001f ? aim : 0.0f);

        if (heldAge >= n)
        {
            // Searching backwards finds the newest of equal peaks, which stays in the window
            // longest. The age counts from 1 for the current sample.
            const auto newestLargest = std::max_element (window.rbegin(), window.rbegin() + n);
            held = *newestLargest;
            heldAge = held > 0.0f ? 1 + (int) (newestLargest - window.rbegin()) : 0;
        }
        else
        {
            heldAge = aim >= held ? 1 : heldAge + 1;
            held = std::max (held, aim);
        }

        const auto k = held > envelope ? attack : 0.005f;
        envelope = (1.0f - k) * envelope + k * held;
        // With an envelope of 0 the quotient is infinite and min makes it 1, so silence needs no
        // case of its own.
        out[i] *= std::min (dbToGain (-0.5f) / envelope, 1.0f);
    }

    return out;
}

/** Noise, silence, levels around the gate, a bass tone and a staircase down, whose equal values test ties. */
Samples roughSignal()
{
    Samples signal;

    // The silence outlasts both window sizes, so every peak ages out in it.
    for (const auto& part : { noise (3.0f, 3000), constant (0.0f, 700), noise (0.0012f, 2000), noise (1.5f, 1000, 2) })
        signal.insert (signal.end(), part.begin(), part.end());

    for (const auto sample : sine (30.0 / 48000.0, 5000))
        signal.push_back (2.0f * sample);

    for (int i = 0; i < 5000; ++i)
        signal.push_back (4.0f - 0.05f * (float) (i / 70));

    return signal;
}
} // namespace

TEST (LimiterAFX, HasComeDownByTheTimeAnImpulseLeaves)
{
    auto impulse = constant (0.0f);
    impulse[0] = 1.0f;

    // The ceiling is 0.944. The peak ages out after N samples, so the envelope has taken one
    // release step of 0.5% when the impulse leaves: 0.944 / 0.995 = 0.949.
    EXPECT_NEAR (limit<128> (impulse)[128], 0.949f, 0.001f);
    EXPECT_NEAR (limit<256> (impulse)[256], 0.949f, 0.001f);
}

TEST (LimiterAFX, GivesExactlyWhatSearchingTheWindowGives)
{
    const auto in = roughSignal();
    // The last two numbers follow from the attack: 0.99700892 is what n + 1 steps cover, and
    // 0.0029910577 what they leave.
    EXPECT_EQ (limit<128> (in), limitBySearching (in, 128, 0.044055343f, 0.0029910577f, 0.99700892f));
    EXPECT_EQ (limit<256> (in), limitBySearching (in, 256, 0.022361517f, 0.0029910256f, 0.99700898f));
}

TEST (LimiterAFX, TurnsBothSidesDownTogetherInBlocksOfAnySize)
{
    const auto loud = roughSignal();
    const auto halve = [] (Samples samples)
    {
        juce::FloatVectorOperations::multiply (samples.data(), 0.5f, (int) samples.size());
        return samples;
    };

    // Halving a float only changes its exponent, so exact equality can be asked. It holds only if
    // the louder side sets the gain for both.
    for (const auto blockSize : { 1, 100, 512 })
        EXPECT_EQ (Chain (EffectType::Limiter, { { 0, "1" } }).playChannels ({ halve (loud), loud }, 0, blockSize),
                   (std::vector { halve (limit<256> (loud)), limit<256> (loud) }))
            << blockSize;
}

TEST (LimiterAFX, OnlyDelaysWhenSwitchedOffOrBelowTheCeiling)
{
    for (const auto& [value, peak] : { std::pair { "0", 3.0f }, { "1", 0.9f } })
        EXPECT_EQ (Chain (EffectType::Limiter, { { 0, value } }).play (noise (peak, 2000)),
                   delayed (noise (peak, 2000), 256));
}
