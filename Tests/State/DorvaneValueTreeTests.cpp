/*
 * Checks how a wrapper around a juce tree node sorts the node's changes to callbacks by kind and
 * key, and that its typed fields and its own lifetime hold up inside those callbacks.
 */
#include "State/ChannelInfoDVT.h"

#include <gtest/gtest.h>

namespace OVM
{
TEST (DorvaneValueTree, SendsEachChangeToTheCallbackOfItsKindAndKey)
{
    juce::ValueTree root ("root"), node ("node"), child ("child"), sibling ("sibling");
    root.appendChild (node, nullptr);

    juce::StringArray heard;
    const auto note = [&] (const char* text) { return [&heard, text] { heard.add (text); }; };
    // Empties the list as it reads it, so each check sees only what came since the last.
    const auto take = [&] { return std::exchange (heard, {}).joinIntoString (" "); };

    DorvaneValueTree wrapper (node);
    // Setting a callback again for the same key replaces the first.
    wrapper.setOnPropertyChanged (note ("replaced"), "a");
    wrapper.setOnPropertyChanged (note ("a"), "a");
    // An empty callback for a key also keeps that key from the general one set below.
    wrapper.setOnPropertyChanged ({}, "muted");
    wrapper.setOnPropertyChanged (note ("other"));
    wrapper.setOnPropertyChangedRecursive (note ("deep"), "d");
    wrapper.setOnChildAdded (note ("added"), "child");
    wrapper.setOnChildRemoved (note ("removed"));
    wrapper.setOnChildChanged (note ("below"), "child");

    for (const auto* property : { "a", "b", "muted", "d" })
        node.setProperty (property, 1, nullptr);

    // "a" goes to its own callback, "b" to the general one, "muted" to none, and "d" to the
    // recursive one and then the general one.
    EXPECT_EQ (take(), "a other deep other");

    node.appendChild (child, nullptr);
    child.setProperty ("d", 1, nullptr);
    child.appendChild (juce::ValueTree ("grandchild"), nullptr);
    node.removeChild (child, nullptr);
    // Setting "d" on the child is heard as deep and below, and adding the grandchild as below.
    EXPECT_EQ (take(), "added deep below below removed");

    wrapper.setOnSiblingsChanged (note ("sibling"));
    EXPECT_FALSE (wrapper.hasSiblingWithType ("node"));
    root.appendChild (sibling, nullptr);
    sibling.setProperty ("a", 2, nullptr);
    EXPECT_TRUE (wrapper.hasSiblingWithType ("sibling"));
    root.removeChild (sibling, nullptr);
    // Adding and removing the sibling are heard, the change of its property is not.
    EXPECT_EQ (take(), "sibling sibling");
}

TEST (DorvaneValueTree, FieldsAreCurrentInsideACallbackAndEqualWritesAreSilent)
{
    juce::ValueTree node (DVT::Instance::ChannelInfo, { { "count", "48000" } });
    ChannelInfoDVT listener (node);
    std::vector<SourceType::Type> seen;
    listener.setOnPropertyChanged ([&] { seen.push_back (listener.type.get().value); });

    // The listener hears any property, so a write that turned the equal text into a number would
    // add an entry.
    DVTField<int> (node, "count") = 48000;

    for (const auto type : { SourceType::Voice, SourceType::Music, SourceType::Music })
        ChannelInfoDVT (node).type = type;

    EXPECT_EQ (seen, (std::vector { SourceType::Voice, SourceType::Music }));
}

TEST (DorvaneValueTree, ACallbackMayDestroyItsWrapper)
{
    juce::ValueTree node ("node");
    auto wrapper = std::make_unique<DorvaneValueTree> (node);
    juce::String heard;

    wrapper->setOnPropertyChanged ([&] { heard << "too late"; });
    // The text is too long to be stored inside the string object, and it is read after the wrapper
    // is gone, so the running callback must be kept alive until it returns.
    wrapper->setOnPropertyChangedRecursive (
        [&, text = std::string (100, 'x')]
        {
            wrapper.reset();
            heard << (int) text.size();
        });

    node.setProperty ("a", 1, nullptr);
    EXPECT_EQ (heard, "100");
}
} // namespace OVM
