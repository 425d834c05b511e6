// Adds an analyzer's blocks to its module, one node for each start sample. Message thread, or a holder of its lock;
// any thread for a copy that is not in the registry.
#pragma once

#include "State/AnalysisDVT.h"

namespace OVM
{
class AnalysisModuleDVTWriter : public AnalysisModuleDVT
{
public:
    struct TimeStampComparer
    {
        int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const;
    };

    /** From each position on, how fresh the analysis is. */
    using KnowledgeReport = std::map<int64, KnowledgeState::State>;

    /** A copy of an instance's node, which a save gives, is written to as the instance's node would be, but it has
        neither a mirror to pause nor an achievement to count. */
    enum class Target
    {
        instance,
        copy
    };

    explicit AnalysisModuleDVTWriter (const juce::ValueTree& moduleNode, Target = Target::instance);

    /** Into the copy of an instance's node, as the instance's writer would, in place. Any thread. */
    static void addToCopy (const juce::ValueTree& instanceCopy, AnalysisModuleType::Type,
                           const std::vector<AnalysisBlockDVT::Block>&);

    /** A block with a known start sample takes the older one's place or, with `replaceInPlace`, overwrites its node.

        Readers find new blocks by their time stamps. So a block that is not newer than all that the module holds,
        as in a fast export or after the clock was set back, is stamped just after the newest.
    */
    void addAnalysisBlocks (std::vector<juce::ValueTree> blocks, bool replaceInPlace);

    KnowledgeReport getKnowledgeReport() const;

private:
    void putInPlace (const std::vector<juce::ValueTree>& blocks);
    void append (const std::vector<juce::ValueTree>& blocks);
    void sortChildren();

    const Target target;
    std::map<int64, juce::ValueTree> blocksByStartSample;
    int64 newestTimeStamp;
};
} // namespace OVM
