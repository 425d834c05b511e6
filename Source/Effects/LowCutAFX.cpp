#include "Effects/LowCutAFX.h"

namespace OVM
{
namespace
{
    // Any nearer to 0 or to half the design rate, and rounding the coefficients to floats makes the filter unstable.
    constexpr float lowestCornerHz = 5.0f;
    constexpr float highestCornerHz = OrvoDefines::designSampleRate / 2 - lowestCornerHz;

    constexpr float runawayLevel = 1000.0f * Bounds::largestSample;
} // namespace

void LowCutAFX::process (const OrvoActuators::ProcessData& data)
{
    const auto corner = getValue<float, Interpolation::Linear> (data.position);
    data.copyInToOut();

    if (corner.bypass || corner.value < lowestCornerHz)
        return;

    const auto coefficients =
        juce::IIRCoefficients::makeHighPass (OrvoDefines::designSampleRate, std::min (corner.value, highestCornerHz));

    for (int c = 0; c < data.getNumChannels(); ++c)
    {
        filters[c].setCoefficients (coefficients);
        filters[c].processSamples (data.out[c], data.numSamples);

        // A corner that leaps about from block to block can pump up a filter that is stable at each of them.
        if (std::abs (data.out[c][data.numSamples - 1]) > runawayLevel)
            filters[c].reset();
    }
}
} // namespace OVM
