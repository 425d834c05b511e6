/*
 * Builds a row for each active sound goal except on/off ones, and rebuilds the rows when goals are
 * added. Two callbacks drive this: one on the instance for a new goals node, one on that node for
 * new modules.
 */
#include "Editor/TechnicalPresetsCMP.h"

#include "BinaryData.h"
#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
TechnicalPresetsCMP::TechnicalPresetsCMP (const juce::ValueTree& instanceNode) : instance (instanceNode)
{
    cog.setImage (OrvoLookAndFeel::loadImage (BinaryData::cog_png, BinaryData::cog_pngSize));
    addAndMakeVisible (cog);

    updateSoundGoalsTree();
    instance.setOnChildAdded ([this] { updateSoundGoalsTree(); }, DVT::Instance::SoundGoals);
}

void TechnicalPresetsCMP::updateSoundGoalsTree()
{
    soundGoals = std::make_unique<SoundGoalsDVT> (instance.getSoundGoals());
    // The callback belongs to the wrapper just created, so each new wrapper needs its own.
    soundGoals->setOnChildAdded ([this] { updateSoundGoalModules(); });
    updateSoundGoalModules();
}

void TechnicalPresetsCMP::updateSoundGoalModules()
{
    rows.clear();

    for (const auto& node : soundGoals->getActiveModules())
        if (SoundGoalModuleDVT (node).model.get().value != SoundGoalModel::OnOff)
            addAndMakeVisible (*rows.emplace_back (std::make_unique<TechnicalPresetCMP> (node)));

    // Adding children does not trigger a layout, so new rows would have no size.
    resized();
}

void TechnicalPresetsCMP::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColorSecondary);
}

void TechnicalPresetsCMP::resized()
{
    constexpr int gap = OrvoLookAndFeel::gap, cogStripWidth = 58;

    OrvoLookAndFeel::positionAbsolute (cog, 28, 102);

    auto area = getLocalBounds().reduced (gap).withTrimmedLeft (cogStripWidth);
    // Room for two rows: a height of 100 leaves 92 inside the gaps, hence 44 each. The constructor
    // gets here with height 0, where the result would be negative.
    const auto rowHeight = std::max (0, (area.getHeight() - gap) / 2);

    for (const auto& row : rows)
    {
        row->setBounds (area.removeFromTop (rowHeight));
        area.removeFromTop (gap);
    }
}
} // namespace OVM
