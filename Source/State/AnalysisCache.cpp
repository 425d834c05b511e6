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
    Values blocks;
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
    const auto isNewModule = reading.module != mergedModule;

    if (isNewModule)
    {
        std::swap (mergedModule, reading.module); // the old node is destroyed outside the lock
        values.clear();
        lastReadTimeStamp = 0;
    }

    if (! reading.blocks.empty())
        lastReadTimeStamp = reading.blocks.back().second.timeStamp;

    if (mergeValues (reading.blocks) || isNewModule)
        lastChangeTimeStamp = Clock::uniqueNow();
}

/** Of several blocks with one start sample the last counts. True when a value was added or changed. */
bool AnalysisModuleDVT::Cache::mergeValues (Values& blocks)
{
    constexpr auto startsEarlier = [] (const auto& a, const auto& b) { return a.first < b.first; };

    if (! std::ranges::is_sorted (blocks, startsEarlier))
        std::stable_sort (blocks.begin(), blocks.end(), startsEarlier);

    values.reserve (blocks.size()); // at the least; spares a first export the growing in steps

    const auto numKnown = std::ssize (values);
    auto changed = false;

    for (auto block = blocks.begin(); block != blocks.end(); ++block)
    {
        if (block + 1 != blocks.end() && block[1].first == block->first)
            continue;

        const auto endOfKnown = values.begin() + numKnown;
        const auto known = std::lower_bound (values.begin(), endOfKnown, *block, startsEarlier);
        const auto isKnown = known != endOfKnown && known->first == block->first;
        changed = changed || ! isKnown || known->second.value != block->second.value;

        if (isKnown)
            *known = *block;
        else
            values.push_back (*block);
    }

    std::inplace_merge (values.begin(), values.begin() + numKnown, values.end(), startsEarlier);
    return changed;
}
} // namespace OVM
