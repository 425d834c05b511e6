/*
 * Supplies the inherited update with its controls, merged from the leveling preset and the
 * secondary ducking preset.
 */
#include "Goals/SoundFXLevelerGOP.h"

#include "Goals/ControlReader.h"

namespace OVM
{
SoundFXLevelerGOP::SoundFXLevelerGOP (juce::ValueTree soundGoalModuleNode)
    : StretchLeveler (soundGoalModuleNode, SoundGoalType::SoundFXDucking, StretchCurve::replaceWithLoudnessLevel)
{
}

// StretchLeveler calls this under the message lock, which both preset indices need. With ducking
// switched off the depth is 0, and the update then leaves the sibling voices unread.
StretchCurve::Controls SoundFXLevelerGOP::readControls() const
{
    using enum TechnicalPresets::Controls::SoundFXLeveling;
    using enum TechnicalPresets::Controls::SoundFXDucking;
    const ControlReader<SoundFXLevelingPreset::Preset> leveling (getPresetIndex());
    const ControlReader<SoundFXDuckingPreset::Preset> ducking (getSecondaryPresetIndex (SoundGoalType::SoundFXDucking));

    return { .targetDb = leveling.number (TargetRMS),
             .doMakeup = leveling.flag (DoMakeup),
             .duckDepthDb = ducking.flag (DoDucking) ? ducking.number (DuckingAmount) : 0.0f };
}
} // namespace OVM
