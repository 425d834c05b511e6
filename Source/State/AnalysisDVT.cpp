#include "State/AnalysisDVT.h"

namespace OVM
{
std::vector<AnalysisModuleType::Type> AnalysisDVT::getModuleTypes() const
{
    std::vector<AnalysisModuleType::Type> types;

    for (const auto& node : getChildrenWithType (tree, DVT::Analysis::AnalysisModule))
        types.push_back (AnalysisModuleDVT (node).type.get().value);

    return types;
}

juce::ValueTree AnalysisDVT::getModule (AnalysisModuleType::Type type) const
{
    for (const auto& node : tree)
        if (AnalysisModuleDVT (node).type.get().value == type)
            return node;

    jassertfalse;
    return {};
}

static std::vector<juce::ValueTree> getChildrenFrom (const juce::ValueTree& node, int first)
{
    std::vector<juce::ValueTree> children;
    children.reserve ((size_t) (node.getNumChildren() - first));

    for (auto i = first; i < node.getNumChildren(); ++i)
        children.push_back (node.getChild (i));

    return children;
}

std::vector<juce::ValueTree> AnalysisModuleDVT::getBlocksAfter (int64 timeStamp) const
{
    auto first = tree.getNumChildren();

    while (first > 0 && AnalysisBlockDVT::getTimeStamp (tree.getChild (first - 1)) > timeStamp)
        --first;

    return getChildrenFrom (tree, first);
}

std::vector<juce::ValueTree> AnalysisModuleDVT::getAllBlocks() const
{
    return getChildrenFrom (tree, 0);
}

juce::ValueTree AnalysisBlockDVT::Block::createNode() const
{
    using namespace DVT::AnalysisBlock;

    return { DVT::AnalysisModule::AnalysisBlock,
             { { StartSample, startSample },
               { TimeStamp, timeStamp },
               { Hash, (int) hash },
               { BufferLength, bufferLength },
               { Data, data } } };
}
} // namespace OVM
