#include "State/AnalysisCache.h"

#include "Core/Clock.h"
#include "Core/JobMessageLock.h"

namespace OVM
{
/** What one visit to the tree found. The values are copied, because an export overwrites block nodes in place. */
struct AnalysisModuleDVT::Cache::Reading
{
    int64 number;
    juce::ValueTree module;
    Choice<SourceType::Type> sourceType;
    std::vector<std::pair<int64, TimeStampedValue>> blocks;
};

AnalysisModuleDVT::Cache::Cache (const juce::ValueTree& instanceNode, Key cacheKey,
                                 const Choice<SourceType::Type>& type, juce::ThreadPoolJob* job)
    : instance (instanceNode), key (cacheKey), sourceType (type)
{
    updateCache (job);
}

void AnalysisModuleDVT::Cache::updateCache (juce::ThreadPoolJob* job)
{
    if (auto reading = read (job))
        merge (*reading);
}

auto AnalysisModuleDVT::Cache::read (juce::ThreadPoolJob* job) -> std::optional<Reading>
{
    std::unique_lock lock (mutex);
    const auto knownModule = mergedModule;
    const auto knownUntil = lastReadTimeStamp;
    lock.unlock();

    const JobMessageLock messageLock (job);

    if (! messageLock.lockWasGained())
        return {};

    const AnalysisModuleDVT module (AnalysisDVT (instance.getAnalysis()).getModule (key.first));
    const auto nodes = module.getRawTree() == knownModule ? module.getBlocksAfter (knownUntil) : module.getAllBlocks();

    Reading reading { ++numReadings, module.getRawTree(), instance.getSourceType(), {} };
    reading.blocks.reserve (nodes.size());

    for (const auto& node : nodes)
        reading.blocks.push_back ({ AnalysisBlockDVT::getStartSample (node),
                                    { AnalysisBlockDVT::getData (node), AnalysisBlockDVT::getTimeStamp (node) } });

    return reading;
}

void AnalysisModuleDVT::Cache::merge (Reading& reading)
{
    const std::scoped_lock lock (mutex);

    // Another thread may have read later and merged sooner. It has then merged all of this too.
    if (reading.number < lastMergedReading)
        return;

    lastMergedReading = reading.number;
    sourceType = reading.sourceType;
    auto changed = reading.module != mergedModule;

    if (changed)
    {
        std::swap (mergedModule, reading.module); // the old node is destroyed outside the lock
        values.clear();
        lastReadTimeStamp = 0;
    }

    for (const auto& [startSample, block] : reading.blocks)
    {
        const auto numBefore = values.size();
        auto& entry = values.try_emplace (values.end(), startSample)->second;
        changed = changed || values.size() != numBefore || entry.value != block.value;
        entry = block;
        lastReadTimeStamp = block.timeStamp;
    }

    if (changed)
        lastChangeTimeStamp = Clock::uniqueNow();
}
} // namespace OVM
