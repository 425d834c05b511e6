// A second-order Butterworth high-pass whose corner in Hz is the break-point value. Threads: see AudioEffect.
#pragma once

#include "Core/StereoFilter.h"
#include "Effects/AudioEffect.h"

namespace OVM
{
class LowCutAFX : public AudioEffect
{
public:
    explicit LowCutAFX (const juce::ValueTree& effectNode) : AudioEffect (effectNode, std::type_identity<float>()) {}

    void process (const OrvoActuators::ProcessData& data) override;

private:
    StereoFilter<1> filter;
};
} // namespace OVM
