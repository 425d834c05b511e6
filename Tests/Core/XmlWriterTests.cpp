#include "BinaryData.h"
#include "Core/XmlWriter.h"

#include <gtest/gtest.h>

TEST (XmlWriter, WritesExactlyWhatTheFrameworkWrites)
{
    const auto defaultInstance = juce::ValueTree::fromXml (BinaryData::default_OVMSave);
    juce::ValueTree awkward ("Awkward", { { "whole", -27.0 }, { "large", std::numeric_limits<juce::int64>::min() } });

    // Every kind of character, in values of every length around that at which a line wraps, and more than one flush.
    for (int i = 1; i < 1000; ++i)
        awkward.appendChild ({ "Child",
                               { { "character", juce::String::charToString ((juce::juce_wchar) i) },
                                 { "padding", juce::String::repeatedString ("x", i % 70) },
                                 { "fraction", 1.0 / i },
                                 { "nothing", {} } } },
                             nullptr);

    for (const auto& tree : { defaultInstance, awkward, juce::ValueTree ("Bare"), juce::ValueTree() })
    {
        juce::MemoryOutputStream written;
        OVM::writeAsXml (tree, written);
        EXPECT_EQ (written.toString().toStdString(), tree.toXmlString().toStdString());
    }
}
