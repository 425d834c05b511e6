// The panel with one row of presets for each sound goal that has any. Message thread, or a holder of its lock.
#pragma once

#include "Editor/TechnicalPresetCMP.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class TechnicalPresetsCMP : public juce::Component
{
public:
    explicit TechnicalPresetsCMP (const juce::ValueTree& instanceNode);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateSoundGoalsTree();
    void updateSoundGoalModules();

    InstanceDVTNoFields instance;
    std::unique_ptr<SoundGoalsDVT> soundGoals;
    std::vector<std::unique_ptr<TechnicalPresetCMP>> rows;
    juce::DrawableImage cog;
};
} // namespace OVM
