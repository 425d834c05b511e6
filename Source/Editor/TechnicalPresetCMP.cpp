/*
 * Shows one sound goal as a title above a row of preset buttons and keeps both in step with the
 * goal's tree node. The goal's type, and for dynamics its source type, selects the preset
 * enumeration when the component is built. A click writes the option's index into the node, and
 * the property callback then refreshes title and buttons through update().
 */
#include "Editor/TechnicalPresetCMP.h"

#include "Editor/OrvoLookAndFeel.h"
#include "Online/AnalyticsCenter.h"
#include "State/TPCentral.h"

namespace OVM
{
TechnicalPresetCMP::TechnicalPresetCMP (const juce::ValueTree& moduleNode) : module (moduleNode)
{
    using Look = OrvoLookAndFeel;

    styleLabel (titleLabel, Look::ModuleHeaderFont(), Look::TextColor, juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    module.setOnPropertyChanged ([this] { update(); });
    createButtonsForGoal();
    update();
}

template <typename Preset>
void TechnicalPresetCMP::createButtons()
{
    // The buttons keep a reference to the module member, which is declared before them and so
    // outlives them.
    buttons = Segments::create<Preset> (
        *this, *this, [this] (int index) { return std::make_unique<ExplanationButton> (module, index); });
}

void TechnicalPresetCMP::createButtonsForGoal()
{
    const auto sourceType = module.belongsToSourceType.get().value;

    switch (module.type.get().value)
    {
        case SoundGoalType::Ducking: return createButtons<DuckingPreset::Preset>();
        case SoundGoalType::Leveling: return createButtons<VoiceLevelPreset::Preset>();
        case SoundGoalType::Mastering: return createButtons<MasteringPreset::Preset>();
        case SoundGoalType::MusicLeveling: return createButtons<MusicLevelingPreset::Preset>();
        case SoundGoalType::SoundFXLeveling: return createButtons<SoundFXLevelingPreset::Preset>();
        case SoundGoalType::SoundFXDucking: return createButtons<SoundFXDuckingPreset::Preset>();

        case SoundGoalType::Dynamics:
            if (sourceType == SourceType::Voice)
                return createButtons<VoiceDynamicsPreset::Preset>();

            if (sourceType == SourceType::Master)
                return createButtons<MasterDynamicsPreset::Preset>();

            // Dynamics of any other source type ends in the assertion too. Where assertions are
            // off, the row stays empty, which the layout and update code can handle.
            [[fallthrough]];

        default: jassertfalse; // the goal has no presets
    }
}

void TechnicalPresetCMP::update()
{
    titleLabel.setText (module.type.get().getGUIString().toUpperCase(), juce::dontSendNotification);
    titleLabel.setAlpha (module.bypass ? 0.5f : 1.0f);
    updateButtons (module.presetIndex);
    repaint();
}

void TechnicalPresetCMP::updateButtons (int presetIndex)
{
    // The argument only decides whether to refresh: an index without a button leaves the row as it
    // is. What lights up is the index stored in the tree.
    if (buttons.contains (presetIndex))
        Segments::show (buttons, module.presetIndex);
}

void TechnicalPresetCMP::buttonClicked (juce::Button* button)
{
    if (const auto index = Segments::chosenBy (buttons, button))
    {
        // With preset 1 stored and 2 clicked, this lights 1 again, and 2 lights up once the write
        // below has reached update().
        updateButtons (*index); // the buttons follow the tree, not the click

        // Has to be compared before the write, after which the two would be equal and no change
        // would be logged.
        if (module.presetIndex != *index)
            AnalyticsCenter::getInstance()->logAchievementAction (Analytics::AchievementIDs::settingschange);

        module.presetIndex = *index;
    }
}

void TechnicalPresetCMP::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColor);
}

void TechnicalPresetCMP::resized()
{
    // The title takes y 9 to 17 and the buttons y 27 to 45, whatever the component's height.
    Segments::layOut (buttons, { 0, 27, getWidth(), 18 }, OrvoLookAndFeel::gap);
    titleLabel.setBounds (0, 9, getWidth(), 8);
}

//==============================================================================
juce::String TechnicalPresetCMP::ExplanationButton::getTitle()
{
    // Goal type and source type together select the preset table, as the same goal can have
    // different presets per source.
    return module.type.get().getGUIString() + " > "
           + TechnicalPresets::Central::getPresetTitle ({ module.type, module.belongsToSourceType }, index);
}

juce::String TechnicalPresetCMP::ExplanationButton::getBody()
{
    return TechnicalPresets::Central::getPresetDescription ({ module.type, module.belongsToSourceType }, index);
}
} // namespace OVM
