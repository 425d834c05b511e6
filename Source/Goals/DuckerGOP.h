// Brings each stretch of music to its target loudness, and lowers it while a sibling voice speaks.
// For its threads, see GoalOptimizer.
#pragma once

#include "Goals/StretchLeveler.h"

namespace OVM
{
class DuckerGOP : public StretchLeveler
{
public:
    explicit DuckerGOP (juce::ValueTree soundGoalModuleNode);
    ~DuckerGOP() override { cleanupBeforeShutDown(); }

private:
    StretchCurve::Controls readControls() const override;
};
} // namespace OVM
