// Brings a voice to its target loudness, with one gain or with a curve.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/GoalOptimizer.h"

namespace OVM
{
class LevelerGOP : public GoalOptimizer
{
public:
    explicit LevelerGOP (juce::ValueTree soundGoalModuleNode);
    ~LevelerGOP() override { cleanupBeforeShutDown(); }

private:
    JobStatus updateBreakPoints() override;
};
} // namespace OVM
