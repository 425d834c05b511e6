// Hands the compressor the settings of the chosen preset.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/GoalOptimizer.h"

namespace OVM
{
class DynamicsGOP : public GoalOptimizer
{
public:
    explicit DynamicsGOP (juce::ValueTree soundGoalModuleNode);
    ~DynamicsGOP() override { cleanupBeforeShutDown(); }

private:
    JobStatus updateBreakPoints() override;
};
} // namespace OVM
