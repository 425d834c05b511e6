// One sound goal's name and its presets, of which a click stores one. Message thread, or a holder of its lock.
#pragma once

#include "Editor/ExplanationCMP.h"
#include "Editor/Segments.h"
#include "State/SoundGoalsDVT.h"

namespace OVM
{
class TechnicalPresetCMP : public juce::Component, private juce::Button::Listener
{
public:
    explicit TechnicalPresetCMP (const juce::ValueTree& moduleNode);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct ExplanationButton : ExplanationCMP::GivingComponent<juce::TextButton>
    {
        ExplanationButton (const SoundGoalModuleDVT& goal, int presetIndex) : module (goal), index (presetIndex) {}

        juce::String getTitle() override;
        juce::String getBody() override;
        int64 getInstanceID() const override { return module.getInstanceID(); }

        const SoundGoalModuleDVT& module;
        const int index;
    };

    template <typename Preset>
    void createButtons();
    void createButtonsForGoal();

    void update();
    void updateButtons (int presetIndex);
    void buttonClicked (juce::Button*) override;

    SoundGoalModuleDVT module;
    juce::Label titleLabel;
    Segments::Map<ExplanationButton> buttons;
};
} // namespace OVM
