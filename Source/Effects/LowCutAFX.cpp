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

    if (corner.bypass || corner.value < lowestCornerHz)
    {
        data.copyInToOut();
        return;
    }

    filter.setCoefficients ({ juce::IIRCoefficients::makeHighPass (OrvoDefines::designSampleRate,
                                                                   std::min (corner.value, highestCornerHz)) });
    filter.process (data.in, data.out, data.numSamples, data.getNumChannels());

    // A corner that leaps about from block to block can pump up a filter that is stable at each of them.
    for (int c = 0; c < data.getNumChannels(); ++c)
        if (std::abs (data.out[c][data.numSamples - 1]) > runawayLevel)
            filter.reset();
}
} // namespace OVM
