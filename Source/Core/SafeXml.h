// Parses XML that comes from outside the plug-in. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
/** The document element, or null for text that is not XML or that would bring the framework's parser down: it
    recurses once for each level of nesting, and expands the entities of a document type without any limit.
*/
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);
} // namespace OVM
