// What an instance has learned: a series of blocks for each kind of analysis, kept in time-stamp order.
// Message thread, or a holder of its lock.
#pragma once

#include "State/DorvaneValueTree.h"

namespace OVM
{
class AnalysisDVT : public DorvaneValueTree
{
public:
    using DorvaneValueTree::DorvaneValueTree;

    std::vector<AnalysisModuleType::Type> getModuleTypes() const;

    /** Invalid when there is none. */
    juce::ValueTree getModule (AnalysisModuleType::Type) const;
};

class AnalysisModuleDVT : public DorvaneValueTree
{
public:
    class Cache; // in AnalysisCache.h

    using DorvaneValueTree::DorvaneValueTree;

    /** The blocks newer than the time stamp, in child order. Takes time in proportion to their number. */
    std::vector<juce::ValueTree> getBlocksAfter (int64 timeStamp) const;
    std::vector<juce::ValueTree> getAllBlocks() const;

    DVTField<Choice<AnalysisModuleType::Type>> type { tree, DVT::AnalysisModule::Type };

    /** Moves once for each batch of blocks, when all of them are in place. */
    DVTField<int64> mostRecentTimeStamp { tree, DVT::AnalysisModule::MostRecentTimeStamp };
};

/** An hour holds 337,500 block nodes, too many to wrap each. */
struct AnalysisBlockDVT
{
    /** A block node's content as a plain record, which the audio thread can fill. */
    struct Block
    {
        juce::ValueTree createNode() const;

        int64 startSample = 0, timeStamp = 0;
        juce::int16 hash = 0;
        int bufferLength = 0;
        double data = 0.0;
    };

    static std::vector<juce::ValueTree> createNodes (const std::vector<Block>&);

    /** For a block read from XML, whose texts take half as much memory again. It is saved exactly as before. */
    static void convertTextsToNumbers (juce::ValueTree& node);

    static int64 getStartSample (const juce::ValueTree& node) { return node[DVT::AnalysisBlock::StartSample]; }
    static int64 getTimeStamp (const juce::ValueTree& node) { return node[DVT::AnalysisBlock::TimeStamp]; }
    static double getData (const juce::ValueTree& node) { return node[DVT::AnalysisBlock::Data]; }
};
} // namespace OVM
