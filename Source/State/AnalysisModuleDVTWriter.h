// Adds an analyzer's blocks to its module, one node for each start sample. Message thread, or a holder of its lock.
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

    explicit AnalysisModuleDVTWriter (const juce::ValueTree& moduleNode);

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

    std::map<int64, juce::ValueTree> blocksByStartSample;
    int64 newestTimeStamp;
};
} // namespace OVM
