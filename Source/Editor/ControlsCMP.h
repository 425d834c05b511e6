// The middle of the editor: the presets above the instance's explanation panel.
// Message thread, or a holder of its lock.
#pragma once

#include "Editor/ExplanationCMP.h"
#include "Editor/TechnicalPresetsCMP.h"

namespace OVM
{
class ControlsCMP : public juce::Component
{
public:
    explicit ControlsCMP (const juce::ValueTree& instanceNode);

    void resized() override;

private:
    void updateInstanceID();

    InstanceDVT instance;
    std::shared_ptr<ExplanationCMP> explanation;
    TechnicalPresetsCMP technicalPresets;
};
} // namespace OVM
