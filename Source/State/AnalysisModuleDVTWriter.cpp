/*
 * Merges batches of blocks into a module so that its children stay in time-stamp order. The
 * constructor indexes the existing nodes by start sample, and addAnalysisBlocks() sorts and stamps
 * a batch, then appends it or puts it in place. The index holds handles to the very nodes in the
 * tree, so both must change together. The knowledge report draws on both: the index tells what is
 * known at all, the child order what is recent.
 */
#include "State/AnalysisModuleDVTWriter.h"

#include "Core/Clock.h"
#include "Core/OrvoDefines.h"
#include "Online/AnalyticsCenter.h"
#include "State/InstanceTreeCacher.h"

#include <ranges>

namespace OVM
{
namespace
{
    /** For each replaced block the mirror moves all later ones up. From here on, copying it afresh is cheaper. */
    constexpr size_t smallestBulkWrite = 2000;

    /** The module itself does the same. From here on, putting all of it in order once is cheaper. */
    constexpr size_t smallestResortedWrite = 10'000;

    /** By its time stamp, since the module is in that order unless a damaged project says otherwise. */
    int findBlock (const juce::ValueTree& module, const juce::ValueTree& block)
    {
        // A binary search over child indices. Several blocks can share a stamp, so the handles are
        // compared within the range found. If the children are out of order the search may miss,
        // and indexOf() then goes through them all.
        const auto indices = std::views::iota (0, module.getNumChildren());
        const auto getTimeStampAt = [&] (int i) { return AnalysisBlockDVT::getTimeStamp (module.getChild (i)); };

        for (const auto i :
             std::ranges::equal_range (indices, AnalysisBlockDVT::getTimeStamp (block), {}, getTimeStampAt))
            if (module.getChild (i) == block)
                return i;

        return module.indexOf (block);
    }

    void sortByTimeStamp (std::vector<juce::ValueTree>& blocks)
    {
        const auto isOlder = [] (auto& a, auto& b)
        { return AnalysisModuleDVTWriter::TimeStampComparer().compareElements (a, b) < 0; };

        // Stable, so that of two blocks with one start sample and one stamp the later wins.
        if (! std::ranges::is_sorted (blocks, isOlder))
            std::stable_sort (blocks.begin(), blocks.end(), isOlder);
    }

    void markRuns (AnalysisModuleDVTWriter::KnowledgeReport& report, const std::set<int64>& startSamples,
                   KnowledgeState::State state)
    {
        // Each pass joins start samples exactly one block length apart into one run. With a block
        // length of B, the starts 0, B and 3B give the runs 0 to 2B and 3B to 4B.
        for (auto start = startSamples.begin(); start != startSamples.end();)
        {
            const auto first = *start;
            auto end = first;

            for (; start != startSamples.end() && *start == end; ++start)
                end += OrvoDefines::analysisBlockSamples;

            // The state that held before has to resume at the end of the run. The one at its first
            // sample serves, because the caller goes from wide age limits to narrow ones, so that
            // on the block grid a run lies within a single earlier run. If there is already a
            // border at `end`, emplace() leaves it as it is.
            const auto afterFirst = report.upper_bound (first);
            report.emplace (end, afterFirst != report.begin() ? std::prev (afterFirst)->second
                                                              : KnowledgeState::MissingInfo);
            // Removes the borders strictly inside the run. The entry at `end` must exist by now,
            // as it limits the erasing.
            report.erase (report.upper_bound (first), report.find (end));
            report[first] = state;
        }
    }
} // namespace

int AnalysisModuleDVTWriter::TimeStampComparer::compareElements (const juce::ValueTree& a,
                                                                 const juce::ValueTree& b) const
{
    const auto first = AnalysisBlockDVT::getTimeStamp (a), second = AnalysisBlockDVT::getTimeStamp (b);
    // Gives -1, 0 or 1. A difference of two 64-bit stamps might not fit the int.
    return (first > second) - (first < second);
}

AnalysisModuleDVTWriter::AnalysisModuleDVTWriter (const juce::ValueTree& moduleNode, Target targetToUse)
    : AnalysisModuleDVT (moduleNode), target (targetToUse), newestTimeStamp (mostRecentTimeStamp)
{
    // Where children share a start sample, the index keeps the last of them. The newest stamp is
    // taken from the blocks too, in case one is ahead of the module's own property.
    for (const auto& block : tree)
    {
        blocksByStartSample.insert_or_assign (blocksByStartSample.end(), AnalysisBlockDVT::getStartSample (block),
                                              block);
        newestTimeStamp = std::max (newestTimeStamp, AnalysisBlockDVT::getTimeStamp (block));
    }
}

void AnalysisModuleDVTWriter::addAnalysisBlocks (std::vector<juce::ValueTree> blocks, bool replaceInPlace)
{
    if (blocks.empty() || ! tree.isValid())
        return;

    if (target == Target::instance && tree.getNumChildren() == 1) // only the seed block
        AnalyticsCenter::getInstance()->logAchievementAction (Analytics::AchievementIDs::newaudioanalysis);

    sortByTimeStamp (blocks);

    // Each stamp is compared with the newest from before the batch. If that is 100, blocks stamped
    // 90 and 95 move just past it and one stamped 120 keeps its stamp. The sorted order survives,
    // so the last block then has the greatest stamp.
    for (auto& block : blocks)
        block.setProperty (DVT::AnalysisBlock::TimeStamp,
                           Clock::laterThan (newestTimeStamp, AnalysisBlockDVT::getTimeStamp (block)), nullptr);

    newestTimeStamp = AnalysisBlockDVT::getTimeStamp (blocks.back());

    {
        // The scope ends the pause before mostRecentTimeStamp moves and its listeners react. The
        // ID comes from the instance node, two levels above the module.
        std::optional<InstanceTreeCacher::ScopedPauser> pauser;

        if (target == Target::instance && (replaceInPlace || blocks.size() >= smallestBulkWrite))
            pauser.emplace (InstanceDVT (tree.getParent().getParent()).getID());

        if (replaceInPlace || blocks.size() >= smallestResortedWrite)
            putInPlace (blocks);
        else
            append (blocks);
    }

    mostRecentTimeStamp = newestTimeStamp;
}

void AnalysisModuleDVTWriter::addToCopy (const juce::ValueTree& instanceCopy, AnalysisModuleType::Type type,
                                         const std::vector<AnalysisBlockDVT::Block>& blocks)
{
    const auto analysis = instanceCopy.getChildWithName (DVT::Instance::Analysis);

    if (blocks.empty() || ! analysis.isValid())
        return;

    // This writer lives for one call and indexes the whole module each time, so one call with many
    // blocks is much cheaper than many calls.
    if (const auto module = AnalysisDVT (analysis).getModule (type); module.isValid())
        AnalysisModuleDVTWriter (module, Target::copy).addAnalysisBlocks (AnalysisBlockDVT::createNodes (blocks), true);
}

void AnalysisModuleDVTWriter::putInPlace (const std::vector<juce::ValueTree>& blocks)
{
    for (const auto& block : blocks)
    {
        // A new block joins the tree and the index as the same node. For a known start sample the
        // old node takes over the content, including the newer stamp, but stays at its old index,
        // which is why the children are sorted afterwards.
        if (auto [entry, isNew] = blocksByStartSample.try_emplace (AnalysisBlockDVT::getStartSample (block), block);
            isNew)
            tree.appendChild (block, nullptr);
        else
            entry->second.copyPropertiesAndChildrenFrom (block, nullptr);
    }

    sortChildren();
}

void AnalysisModuleDVTWriter::append (const std::vector<juce::ValueTree>& blocks)
{
    for (const auto& block : blocks)
    {
        tree.appendChild (block, nullptr);

        // The exchange enters the new block in the index and returns the one it replaces, or an
        // invalid tree if the start sample is new. The older node is found by its stamp, which is
        // still unchanged.
        if (const auto older = std::exchange (blocksByStartSample[AnalysisBlockDVT::getStartSample (block)], block);
            older.isValid())
            tree.removeChild (findBlock (tree, older), nullptr);
    }
}

void AnalysisModuleDVTWriter::sortChildren()
{
    // These handles keep the nodes alive while they are out of the tree.
    auto sorted = getAllBlocks();
    sortByTimeStamp (sorted);

    // Children that already stand right at the front are left alone. With the stamps 10, 50, 30
    // and 40 the first stays, and the other three are removed and appended as 30, 40 and 50.
    auto numInPlace = 0;

    while (numInPlace < tree.getNumChildren() && tree.getChild (numInPlace) == sorted[(size_t) numInPlace])
        ++numInPlace;

    // juce::ValueTree::sort moves the children one by one, which takes minutes for an hour's blocks.
    while (tree.getNumChildren() > numInPlace)
        tree.removeChild (tree.getNumChildren() - 1, nullptr);

    for (const auto& block : std::span (sorted).subspan ((size_t) numInPlace))
        tree.appendChild (block, nullptr);
}

AnalysisModuleDVTWriter::KnowledgeReport AnalysisModuleDVTWriter::getKnowledgeReport() const
{
    using namespace KnowledgeState;
    constexpr int64 earliestPosition = -1048576;

    KnowledgeReport report { { earliestPosition, MissingInfo } };

    const auto known = std::views::keys (blocksByStartSample);
    markRuns (report, { known.begin(), known.end() }, UpdatedLongAgo);

    // From the widest limit to the narrowest, so that the fresher state overwrites. A block four
    // minutes old passes the limits of two hours and five minutes but not that of ten seconds, and
    // ends as UpdatedShortAgo.
    for (const auto& [ageMs, state] :
         { std::pair { 7'200'000, UpdatedMediumAgo }, { 300'000, UpdatedShortAgo }, { 10'000, UpdatedVeryShortAgo } })
    {
        // The blocks come in time-stamp order, but markRuns() needs them by position and without
        // duplicates.
        std::set<int64> startSamples;

        for (const auto& block : getBlocksAfter (Clock::now() - ageMs))
            startSamples.insert (AnalysisBlockDVT::getStartSample (block));

        markRuns (report, startSamples, state);
    }

    return report;
}
} // namespace OVM
