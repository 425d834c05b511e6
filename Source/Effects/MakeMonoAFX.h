// Narrows a stereo signal: a value of 0 leaves it, 1 makes it mono, 2 exchanges the sides. Threads: see AudioEffect.
#pragma once

#include "Effects/AudioEffect.h"

namespace OVM
{
class MakeMonoAFX : public AudioEffect
{
public:
    explicit MakeMonoAFX (const juce::ValueTree& effectNode) : AudioEffect (effectNode, std::type_identity<float>()) {}

    void process (const OrvoActuators::ProcessData& data) override;
};
} // namespace OVM
