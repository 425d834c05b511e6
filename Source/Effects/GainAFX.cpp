/*
 * Reads the curve at a block's first and last sample, turns both values into factors and ramps
 * between them. The factor it ends on is kept, so that an abrupt change in the next block starts
 * from there.
 */
#include "Effects/GainAFX.h"

namespace OVM
{
namespace
{
    constexpr float largestSilentStepDb = 2.0f;
    constexpr juce::uint64 longestContinuousStepSamples = 4096; // beyond it the host has jumped

    /** Proportional up to an amount of 1, then ever steeper: three times the change at 1.75, seven times at 2. */
    float shapeByAmount (float db, float amount)
    {
        if (amount <= 1.0f)
            return db * amount;

        // 6 dB at an amount of 1.375 becomes 6 + 0.375 * 12 / 0.75 = 12 dB.
        if (amount <= 1.75f)
            return db + (amount - 1.0f) * (3.0f * db - db) / 0.75f;

        return 3.0f * db + (amount - 1.75f) * (7.0f * db - 3.0f * db) * 4.0f;
    }

    float toFactor (const AudioEffect::CurrentValue<float>& gain)
    {
        return gain.bypass ? 1.0f : Bounds::gainFromDb (shapeByAmount (gainToDb (gain.value), gain.amount));
    }
} // namespace

void GainAFX::process (const OrvoActuators::ProcessData& data)
{
    const auto numSteps = data.numSamples - 1;
    // The position is lowered before the addition, which could otherwise overflow near the end of
    // the int64 range.
    const auto lastSample = std::min (data.position, std::numeric_limits<int64>::max() - numSteps) + numSteps;
    const auto [first, last] = getValues<float, Interpolation::Decibel> ({ data.position, lastSample });

    const auto firstGain = toFactor (first);
    // Has to come before the next two lines, because wouldClick compares with the previous block's
    // gain and position.
    const auto startGain = wouldClick (data.position, firstGain) ? lastGain : firstGain;
    lastGain = toFactor (last);
    lastPosition = data.position;

    // A block of one sample has no steps; the divisor of 1 avoids 0 / 0.
    const auto step = (lastGain - startGain) / (float) std::max (numSteps, 1);

    for (int c = 0; c < data.getNumChannels(); ++c)
    {
        auto gain = startGain;

        for (int i = 0; i < data.numSamples; ++i, gain += step)
            data.out[c][i] = data.in[c][i] * gain;
    }
}

bool GainAFX::wouldClick (int64 position, float gain) const
{
    return std::abs (gainToDb (gain) - gainToDb (lastGain)) > largestSilentStepDb
           && samplesBetween (lastPosition, position) <= longestContinuousStepSamples;
}
} // namespace OVM
