#include "Engine/PPMMeter.h"

namespace OVM
{
namespace
{
    constexpr float halfLifeSeconds = 0.2f;
    constexpr float lowestLevel = 1.0e-5f; // -100 dB
} // namespace

void PPMMeter::setSampleRate (int sampleRate)
{
    // A restored rate may be negative, which would turn the fall into a rise without end.
    coefficient = sampleRate > 0 ? std::pow (0.5f, 1.0f / ((float) sampleRate * halfLifeSeconds)) : 0.0f;
}

void PPMMeter::process (const float* samples, int numSamples)
{
    const float fall = coefficient;
    auto peak = level;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto magnitude = std::abs (samples[i]);

        if (magnitude >= peak)
            peak = magnitude;
        else if (peak *= fall; peak < lowestLevel)
            peak = 0.0f;
    }

    level = peak;
}
} // namespace OVM
