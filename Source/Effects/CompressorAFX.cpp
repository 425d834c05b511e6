/*
 * Runs a block through a limiter, a compressor and a second limiter, in place on the output
 * buffers. The break point at the block's first sample sets the whole block, while the reduction
 * and the limiters' delay lines carry over to the next. The settings text is parsed when the curve
 * is built, not in process.
 */
#include "Effects/CompressorAFX.h"

namespace OVM
{
namespace
{
    constexpr float shortestTimeMs = 0.1f;
    constexpr float smallestReductionDb = 0.001f;

    // After timeMs about 37 % of a step is still to go. The floor keeps a time of 0 from dividing
    // by zero.
    float smoothingCoefficient (float timeMs)
    {
        return std::exp (-1.0f / (std::max (timeMs, shortestTimeMs) * 0.001f * OrvoDefines::designSampleRate));
    }
} // namespace

CompressorAFX::CompressorAFX (const juce::ValueTree& effectNode)
    : AudioEffect (effectNode, std::type_identity<Controls>())
{
}

void CompressorAFX::process (const OrvoActuators::ProcessData& data)
{
    if (data.getNumChannels() < 1)
        return;

    const auto controls = getValue<Controls, Interpolation::Step> (data.position);
    const auto limit = [&] (auto& limiter, float ceilingDb)
    {
        // Bypassed limiters still run, since they must go on delaying by the 128 + 128 samples
        // that getLatency reports.
        limiter.thresholdDB = controls.bypass ? LimiterAFX::noCeilingDb : ceilingDb;
        limiter.processInPlace (data.out, data.numSamples, data.getNumChannels());
    };

    data.copyInToOut();
    limit (preLimiter, controls.value.preThreshold);

    if (! controls.bypass)
        compress (data, controls.value);

    limit (postLimiter, controls.value.postThreshold);
}

void CompressorAFX::compress (const OrvoActuators::ProcessData& data, const Controls& controls)
{
    const auto attack = smoothingCoefficient (controls.attack);
    const auto release = smoothingCoefficient (controls.release);
    // A ratio below 1 counts as 1, which reduces nothing. At a ratio of 4, 12 dB over the
    // threshold gives 12 - 12 * 0.25 = 9 dB of reduction.
    const auto slope = 1.0f / std::max (controls.ratio, 1.0f);

    auto* const left = data.out[0];
    auto* const right = data.out[data.getNumChannels() - 1]; // a mono signal is its own other side

    for (int i = 0; i < data.numSamples; ++i)
    {
        // Both are read before either is written, because in mono they are the same sample.
        const auto leftSample = left[i], rightSample = right[i];
        const auto levelDb = gainToDb (std::max (std::abs (leftSample), std::abs (rightSample)));
        const auto excess = std::max (levelDb - controls.threshold, 0.0f);
        const auto target = excess - excess * slope;

        // The release falls towards no reduction at all, not towards the target.
        reduction = target > reduction ? reduction * attack + target * (1.0f - attack) : reduction * release;

        if (reduction < smallestReductionDb)
            reduction = 0.0f;

        const auto gain = Bounds::gainFromDb (controls.makeup - reduction);
        left[i] = leftSample * gain;
        right[i] = rightSample * gain;
    }
}
} // namespace OVM

OVM::CompressorAFX::Controls juce::VariantConverter<OVM::CompressorAFX::Controls>::fromVar (const var& settingsText)
{
    const auto tokens = StringArray::fromTokens (settingsText.toString(), "|", "");
    // An index past the end yields an empty string, which reads as 0: "4|-20" leaves attack,
    // release and makeup at 0.
    const auto number = [&] (int index) { return OVM::Bounds::setting (tokens[index].getDoubleValue()); };

    OVM::CompressorAFX::Controls controls { number (0), number (1), number (2), number (3), number (4) };

    // A text may end before the limiters' ceilings.
    if (tokens.size() > 5)
    {
        controls.preThreshold = number (5);
        controls.postThreshold = number (6);
    }

    return controls;
}
