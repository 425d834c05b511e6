// Audio for the end-to-end tests, and ways to compare it.
#pragma once

#include "Lab/Audio.h"

namespace OVM::Test
{
constexpr int rate = 48000;

/** White noise with this peak, the same at every call and different in each channel. */
inline Lab::Audio noise (int numChannels, int numSamples, float peakDb)
{
    const auto peak = juce::Decibels::decibelsToGain (peakDb);
    Lab::Audio audio (numChannels, numSamples);
    juce::Random random (1);

    for (int channel = 0; channel < numChannels; ++channel)
        for (auto& sample : std::span (audio.getWritePointer (channel), (size_t) numSamples))
            sample = peak * (2 * random.nextFloat() - 1);

    return audio;
}

/** Infinite when the sizes differ or a sample is not finite. */
inline float largestDifference (const Lab::Audio& a, const Lab::Audio& b)
{
    constexpr auto infinite = std::numeric_limits<float>::infinity();

    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return infinite;

    auto largest = 0.0f;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto difference = std::abs (a.getSample (channel, i) - b.getSample (channel, i));
            largest = std::isfinite (difference) ? std::max (largest, difference) : infinite;
        }
    }

    return largest;
}
} // namespace OVM::Test
