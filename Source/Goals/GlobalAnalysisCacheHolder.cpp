/*
 * Hands out one shared analysis cache per ID, made on first request from the instance that the
 * registry finds for that ID.
 */
#include "Goals/GlobalAnalysisCacheHolder.h"

#include "Core/Logger.h"
#include "State/GlobalData.h"

namespace OVM
{
JUCE_IMPLEMENT_SINGLETON (OrvoBrains::GlobalAnalysisCacheHolder)

/** Invalid when there is none. */
static juce::ValueTree findInstance (int64 id)
{
    const auto registry = GlobalData::getIfExists();
    const auto nodes = registry != nullptr ? registry->getInstancesWithID (id) : std::vector<juce::ValueTree>();
    return nodes.empty() ? juce::ValueTree() : nodes.front();
}

OrvoBrains::GlobalAnalysisCacheHolder::GlobalAnalysisCacheHolder()
{
    Logger::log ("GlobalAnalysisCacheHolder created");
}

OrvoBrains::GlobalAnalysisCacheHolder::~GlobalAnalysisCacheHolder()
{
    Logger::log ("GlobalAnalysisCacheHolder destroyed");
    // Without this, the singleton's pointer would still lead to the deleted object.
    clearSingletonInstance();
}

std::shared_ptr<AnalysisModuleDVT::Cache> OrvoBrains::GlobalAnalysisCacheHolder::getCache (AnalysisUID uid)
{
    const InstanceDVTNoFields owner (findInstance (uid.second));
    const auto types = AnalysisDVT (owner.getAnalysis()).getModuleTypes();
    jassert (owner.getRawTree().isValid());

    if (std::ranges::find (types, uid.first) == types.end())
        return nullptr;

    // For a new ID this inserts a null entry. It must be filled before returning, since
    // eraseCachesOf() reads through every entry.
    auto& cache = caches[uid];

    // A restore can hand an ID from one instance to another.
    if (cache == nullptr || cache->instance.getRawTree() != owner.getRawTree())
        cache = std::make_shared<AnalysisModuleDVT::Cache> (owner.getRawTree(), uid, owner.getSourceType());

    return cache;
}

void OrvoBrains::GlobalAnalysisCacheHolder::eraseCachesOf (const juce::ValueTree& instanceNode)
{
    // This gives up the map's share only: a reader that still holds the pointer keeps its cache
    // alive.
    std::erase_if (caches, [&] (const auto& entry) { return entry.second->instance.getRawTree() == instanceNode; });
}
} // namespace OVM
