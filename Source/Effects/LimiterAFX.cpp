#include "Effects/LimiterAFX.h"

namespace OVM
{
namespace
{
    struct Attack
    {
        float coefficient;
        float shortfall; ///< the part of a step that the envelope still lacks at the end of the look-ahead
        float reach;     ///< the rest
    };

    template <int N>
    constexpr auto attack = N == 128 ? Attack { 0.044055343f, 0.0029910577f, 0.99700892f }
                                     : Attack { 0.022361517f, 0.0029910256f, 0.99700898f };

    constexpr float releaseCoefficient = 0.005f;
    constexpr float gateLevel = 0.001f;
} // namespace

template <int N>
void LimiterAFX::DSP<N>::processInPlace (OrvoDefines::Channels channels, int numSamples, int numChannels)
{
    if (numChannels < 1)
        return;

    const auto ceiling = dbToGain (thresholdDB);
    auto* const left = channels[0];
    auto* const right = channels[numChannels - 1]; // a mono signal is its own other side
    auto running = detector;                       // a copy can stay in registers while samples are written

    for (int i = 0; i < numSamples; ++i)
    {
        running.follow (std::max (std::abs (left[i]), std::abs (right[i])), peakWindow);

        const auto gain = running.envelope > ceiling ? ceiling / running.envelope : 1.0f;
        const auto delayed = std::exchange (delayLine[delayIndex], { left[i], right[i] });
        delayIndex = (delayIndex + 1) % N;

        right[i] = delayed[1] * gain;
        left[i] = delayed[0] * gain;
    }

    detector = running;
}

template <int N>
forcedinline void LimiterAFX::DSP<N>::Detector::follow (float peak, PeakWindow<N>& window)
{
    // Aims above the peak by as much as the attack will fall short.
    const auto aim = std::max ((peak - attack<N>.shortfall * envelope) / attack<N>.reach, peak);
    window.push (aim > gateLevel ? aim : 0.0f);

    if (held.age >= N)
        held = window.findPeak();
    else if (aim >= held.value)
        held = { aim, 1 };
    else
        ++held.age;

    const auto coefficient = held.value > envelope ? attack<N>.coefficient : releaseCoefficient;
    envelope = (1.0f - coefficient) * envelope + coefficient * held.value;
}

template class LimiterAFX::DSP<128>;
template class LimiterAFX::DSP<256>;

void LimiterAFX::process (const OrvoActuators::ProcessData& data)
{
    const auto isOn = getValue<bool, Interpolation::Step> (data.position);
    data.copyInToOut();

    dsp.thresholdDB = isOn.value && ! isOn.bypass ? defaultCeilingDb : noCeilingDb;
    dsp.processInPlace (data.out, data.numSamples, data.getNumChannels());
}
} // namespace OVM
