/*
 * Feeds the stretch leveler from two presets: the goal's own ducking preset gives the depth, and
 * the secondary music leveling preset gives the target and the makeup.
 */
#include "Goals/DuckerGOP.h"

#include "Goals/ControlReader.h"

namespace OVM
{
DuckerGOP::DuckerGOP (juce::ValueTree soundGoalModuleNode)
    : StretchLeveler (soundGoalModuleNode, SoundGoalType::MusicLeveling, StretchCurve::replaceWithPercentile)
{
}

StretchCurve::Controls DuckerGOP::readControls() const
{
    using enum TechnicalPresets::Controls::Ducker;
    const ControlReader<DuckingPreset::Preset> ducking (getPresetIndex());
    const ControlReader<MusicLevelingPreset::Preset> leveling (getSecondaryPresetIndex (SoundGoalType::MusicLeveling));

    // A Reduction of 6 becomes a duck depth of -6 dB.
    return { .targetDb = leveling.number (TargetRMS),
             .doMakeup = leveling.flag (DoMakeup),
             .duckDepthDb = -ducking.number (Reduction) };
}
} // namespace OVM
