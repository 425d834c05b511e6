// Brings the whole mix to its export target with one gain.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/GoalOptimizer.h"

namespace OVM
{
class MasterGOP : public GoalOptimizer
{
public:
    explicit MasterGOP (juce::ValueTree soundGoalModuleNode);
    ~MasterGOP() override { cleanupBeforeShutDown(); }

private:
    JobStatus updateBreakPoints() override;
};
} // namespace OVM
