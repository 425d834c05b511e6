// The calls that go straight to a VST3 instance. The framework's versions hold locks of the host's, with which they
// could not be made from any thread.
#pragma once

#include "Lab/HostedInstance.h"

namespace Steinberg::Vst
{
class IComponent;
}

namespace OVM::Lab
{
class Vst3Instance final : public HostedInstance
{
public:
    explicit Vst3Instance (std::unique_ptr<juce::AudioPluginInstance>);

    void setActive (bool) override;
    juce::MemoryBlock save() override;
    void restore (const juce::MemoryBlock&) override;

private:
    int getStateHeaderSize() const override;

    Steinberg::Vst::IComponent* component = nullptr;
};
} // namespace OVM::Lab
