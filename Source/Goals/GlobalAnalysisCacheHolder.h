// The process's analysis caches, so that an instance and its siblings read one copy of each series.
// Message thread, or a holder of its lock.
#pragma once

#include "Goals/OrvoBrains.h"

namespace OVM
{
class OrvoBrains::GlobalAnalysisCacheHolder : private juce::DeletedAtShutdown
{
public:
    GlobalAnalysisCacheHolder();
    ~GlobalAnalysisCacheHolder() override;

    /** Makes the cache if there is none yet. Null when no live instance has that analysis. */
    std::shared_ptr<AnalysisModuleDVT::Cache> getCache (AnalysisUID);

    void eraseCachesOf (const juce::ValueTree& instanceNode);

    JUCE_DECLARE_SINGLETON (GlobalAnalysisCacheHolder, false)

private:
    std::map<AnalysisUID, std::shared_ptr<AnalysisModuleDVT::Cache>> caches;
};
} // namespace OVM
