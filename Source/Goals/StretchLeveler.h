// What the optimizers of music and of sound effects share: all but their presets and their idea of a stretch's level.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/GoalOptimizer.h"
#include "Goals/StretchCurve.h"

namespace OVM
{
class StretchLeveler : public GoalOptimizer
{
protected:
    StretchLeveler (juce::ValueTree soundGoalModuleNode, SoundGoalType::Type secondaryGoal, StretchCurve::LevelRule);

    /** Called with the message lock held. */
    virtual StretchCurve::Controls readControls() const = 0;

private:
    JobStatus updateBreakPoints() override;

    const StretchCurve::LevelRule levelRule;
};
} // namespace OVM
