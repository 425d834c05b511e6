// A compressor between two look-ahead limiters. Its break-point value is the settings text. Threads: see AudioEffect.
#pragma once

#include "Effects/LimiterAFX.h"

namespace OVM
{
class CompressorAFX : public AudioEffect
{
public:
    /** Stored as text: these seven numbers in this order, separated by "|". */
    struct Controls
    {
        float ratio = 4.0f;
        float threshold = -20.0f;                           ///< dB
        float attack = 10.0f;                               ///< ms
        float release = 300.0f;                             ///< ms
        float makeup = 0.0f;                                ///< dB
        float preThreshold = LimiterAFX::defaultCeilingDb;  ///< dB
        float postThreshold = LimiterAFX::defaultCeilingDb; ///< dB
    };

    explicit CompressorAFX (const juce::ValueTree& effectNode);

    void process (const OrvoActuators::ProcessData& data) override;
    int64 getLatency() const override { return preLimiter.latencySamples + postLimiter.latencySamples; }

private:
    void compress (const OrvoActuators::ProcessData& data, const Controls& controls);

    LimiterAFX::DSP<128> preLimiter, postLimiter;
    float reduction = 0.0f; ///< dB; positive is quieter
};
} // namespace OVM

template <>
struct juce::VariantConverter<OVM::CompressorAFX::Controls>
{
    static OVM::CompressorAFX::Controls fromVar (const var& settingsText);
};
