/*
 * Marks out what the two guarded XML readers accept and refuse. For parseXmlSafely() 64 nested
 * elements are the most that pass, and 65 fail in both readers. outlineXmlSafely() is also checked
 * for the exact source text of each child, and for giving up when its callback says so.
 */
#include "Core/SafeXml.h"

#include <gtest/gtest.h>

namespace OVM
{
// Whatever the opening holds is repeated with it, so comments and attributes can be placed at
// every level.
static juce::String nested (int depth, const juce::String& opening = "<a>")
{
    return juce::String::repeatedString (opening, depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (SafeXml, ReadsOrdinaryDocuments)
{
    // The first stands exactly at the depth limit. In the others, markup characters within a
    // comment, a quoted value or CDATA must not count as tags.
    for (const auto& text : { nested (64), juce::String ("<?xml version=\"1.0\"?><!-- R&D <a> --><a b='>&amp;&#10;'/>"),
                              juce::String ("<a><![CDATA[<b> & <c>]]></a>") })
        EXPECT_NE (parseXmlSafely (text), nullptr) << text;
}

TEST (SafeXml, RefusesWhatWouldBringTheParserDown)
{
    // The first is one level too deep. Several of the very deep ones contain a false end of an
    // element, in a quoted value or a comment, so that a simple count of tags would take them for
    // shallow. The entity refers to itself twice, so expanding it would never end.
    for (const auto& text :
         { nested (65), juce::String ("<a><?x?>text</a>"), "<r><a x \"" + nested (200'000) + "\"/></r>",
           nested (200'000), nested (200'000, "<a b='/>'>"), nested (200'000, "<a><!-- </a> -->"),
           nested (200'000, "<a <!-- /> --> >"), juce::String ("<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>"),
           juce::String ("<a b=\"&#x1"), juce::String ("<a base64:b=\"-1.AA\"/>"), juce::String() })
        EXPECT_EQ (parseXmlSafely (text), nullptr) << text.substring (0, 60);
}
TEST (SafeXml, OutlinesADocumentByTheChildrenOfItsElement)
{
    using Children = std::vector<std::string_view>;

    // Only direct children count, each with its text as written: c stays inside b. Plain text,
    // CDATA, comments and the element after the root add nothing, and the quoted end of tag in the
    // root's attribute does not close it.
    for (const auto& [text, tagName, children] : std::vector<std::tuple<std::string, std::string_view, Children>> {
             { "<?xml version=\"1.0\"?>\r\n<!-- <x> --><r\r\n a='/>'><a/>text<b c='>'><c/></b><![CDATA[<d>]]>"
               "<!-- <e/> --><f></f></r><after/>",
               "r",
               { "<a/>", "<b c='>'><c/></b>", "<f></f>" } },
             { " <empty/>", "empty", {} },
         })
    {
        const auto outline = outlineXmlSafely (text, [] { return false; });
        ASSERT_TRUE (outline) << text;
        EXPECT_EQ (outline->tagName, tagName);
        EXPECT_EQ (outline->children, children);
    }

    // Too deep, a root left open, a child left open, and no element at all.
    for (const auto& text :
         { nested (65), juce::String ("<r><a/>"), juce::String ("<r><a></r>"), juce::String ("text") })
        EXPECT_FALSE (outlineXmlSafely (text.toStdString(), [] { return false; })) << text;

    const auto wide = "<r>" + juce::String::repeatedString ("<a/>", 10'000).toStdString() + "</r>";
    EXPECT_EQ (outlineXmlSafely (wide, [] { return false; })->children.size(), 10'000u);
    // The same document gave 10,000 children just above, so the refusal comes from the callback
    // alone.
    EXPECT_FALSE (outlineXmlSafely (wide, [] { return true; }));
}
} // namespace OVM
