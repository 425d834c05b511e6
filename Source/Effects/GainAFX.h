// Plays back a gain curve, as a straight ramp across each block. Threads: see AudioEffect.
#pragma once

#include "Effects/AudioEffect.h"

namespace OVM
{
class GainAFX : public AudioEffect
{
public:
    explicit GainAFX (const juce::ValueTree& effectNode) : AudioEffect (effectNode, std::type_identity<float>()) {}

    void process (const OrvoActuators::ProcessData& data) override;

private:
    bool wouldClick (int64 position, float gain) const;

    int64 lastPosition = 0; ///< of the previous block's first sample
    float lastGain = 0.0f;  ///< at the previous block's last sample
};
} // namespace OVM
