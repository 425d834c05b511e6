// Parses XML that comes from outside the plug-in. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

#include <string_view>

namespace OVM
{
/** The document element, or null for text that is not XML or that would bring the framework's parser down: it
    recurses once for each level of nesting, and expands the entities of a document type without any limit.
*/
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);

/** A document too large to be parsed at once, cut into the children of its document element. */
struct XmlOutline
{
    std::string_view tagName;               ///< the document element's
    std::vector<std::string_view> children; ///< each a whole element, in the text; parseXmlSafely() reads one
};

/** Nothing for text that parseXmlSafely() refuses as harmful, whose document element is missing or left open, or as
    soon as `shouldStop`, which is asked now and then, returns true. Bytes that are no UTF-8 are not looked for here.
*/
std::optional<XmlOutline> outlineXmlSafely (std::string_view text, const std::function<bool()>& shouldStop);
} // namespace OVM
