#include "Core/SafeXml.h"

#include <gtest/gtest.h>

namespace OVM
{
static juce::String nested (int depth, const juce::String& opening = "<a>")
{
    return juce::String::repeatedString (opening, depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (SafeXml, ReadsOrdinaryDocuments)
{
    for (const auto& text : { nested (64), juce::String ("<?xml version=\"1.0\"?><!-- R&D <a> --><a b='>&amp;&#10;'/>"),
                              juce::String ("<a><![CDATA[<b> & <c>]]></a>") })
        EXPECT_NE (parseXmlSafely (text), nullptr) << text;
}

TEST (SafeXml, RefusesWhatWouldBringTheParserDown)
{
    for (const auto& text :
         { nested (65), juce::String ("<a><?x?>text</a>"), "<r><a x \"" + nested (200'000) + "\"/></r>",
           nested (200'000), nested (200'000, "<a b='/>'>"), nested (200'000, "<a><!-- </a> -->"),
           nested (200'000, "<a <!-- /> --> >"), juce::String ("<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>"),
           juce::String ("<a b=\"&#x1"), juce::String ("<a base64:b=\"-1.AA\"/>"), juce::String() })
        EXPECT_EQ (parseXmlSafely (text), nullptr) << text.substring (0, 60);
}
} // namespace OVM
