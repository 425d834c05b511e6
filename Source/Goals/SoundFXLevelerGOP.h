// Brings each sound effect to its target loudness and, if the preset says so, lowers it while a sibling voice speaks.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/StretchLeveler.h"

namespace OVM
{
class SoundFXLevelerGOP : public StretchLeveler
{
public:
    explicit SoundFXLevelerGOP (juce::ValueTree soundGoalModuleNode);
    ~SoundFXLevelerGOP() override { cleanupBeforeShutDown(); }

private:
    StretchCurve::Controls readControls() const override;
};
} // namespace OVM
