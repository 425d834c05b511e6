// The calls that go straight to a VST2 instance. The framework's versions hold locks of the host's, with which they
// could not be made from any thread.
#pragma once

#include "Lab/HostedInstance.h"

namespace Vst2
{
struct AEffect;
}

namespace OVM::Lab
{
class Vst2Instance final : public HostedInstance
{
public:
    explicit Vst2Instance (std::unique_ptr<juce::AudioPluginInstance>);

    void setActive (bool) override;
    juce::MemoryBlock save() override;
    void restore (const juce::MemoryBlock&) override;

private:
    int getStateHeaderSize() const override;

    Vst2::AEffect* effect = nullptr;
};
} // namespace OVM::Lab
