/*
 * Finds an instance's analysis modules and their blocks, and makes block nodes compact or creates
 * them from plain records. The search for new blocks runs from the last child backwards, so it
 * depends on the time-stamp order that the writer of a module keeps.
 */
#include "State/AnalysisDVT.h"

#include <charconv>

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
    // `first` may equal the number of children, which gives an empty list, but must not exceed it:
    // the negative difference would become a huge size.
    std::vector<juce::ValueTree> children;
    children.reserve ((size_t) (node.getNumChildren() - first));

    for (auto i = first; i < node.getNumChildren(); ++i)
        children.push_back (node.getChild (i));

    return children;
}

std::vector<juce::ValueTree> AnalysisModuleDVT::getBlocksAfter (int64 timeStamp) const
{
    auto first = tree.getNumChildren();

    // Stops at the first block that is not newer. With stamps 10, 20 and 30 and a limit of 20,
    // `first` goes from 3 to 2 and only the last block is returned.
    while (first > 0 && AnalysisBlockDVT::getTimeStamp (tree.getChild (first - 1)) > timeStamp)
        --first;

    return getChildrenFrom (tree, first);
}

std::vector<juce::ValueTree> AnalysisModuleDVT::getAllBlocks() const
{
    return getChildrenFrom (tree, 0);
}

/** The whole number that is written as this very text, as an integer or as a double. Void when there is none. */
static juce::var toWholeNumber (std::string_view text)
{
    constexpr int64 largestWithoutExponent = 999'999;

    // The result of the parsing needs no check, because a failure leaves 0 and the comparison with
    // the rewritten digits decides. "12a" gives 12 and "007" gives 7, and neither matches its
    // text.
    int64 number = 0;
    std::from_chars (text.data(), text.data() + text.size(), number);
    const auto digits = std::to_string (number);

    if (text == digits)
        return number;

    // "250.0" becomes the double 250, while "0.0" and "1000000.0" remain texts.
    if (text == digits + ".0" && number != 0
        && number == std::clamp (number, -largestWithoutExponent, largestWithoutExponent))
        return (double) number;

    return {};
}

void AnalysisBlockDVT::convertTextsToNumbers (juce::ValueTree& node)
{
    using namespace DVT::AnalysisBlock;

    // A property without an exact match, such as "-23.5", keeps its text, and the getters convert
    // it at each reading.
    for (const auto* name : { &StartSample, &TimeStamp, &Hash, &BufferLength, &Data })
        if (const auto number = toWholeNumber (node[*name].toString().toRawUTF8()); ! number.isVoid())
            node.setProperty (*name, number, nullptr);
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

std::vector<juce::ValueTree> AnalysisBlockDVT::createNodes (const std::vector<Block>& blocks)
{
    std::vector<juce::ValueTree> nodes;
    nodes.reserve (blocks.size());

    for (const auto& block : blocks)
        nodes.push_back (block.createNode());

    return nodes;
}
} // namespace OVM
