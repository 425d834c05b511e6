// Writes a tree as XML without holding the document in memory. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
/** The very bytes of juce::ValueTree::toXmlString, for a tree of texts and numbers. That function builds the whole
    document three times over, which for an hour's analysis takes seconds and 400 MB.
*/
void writeAsXml (const juce::ValueTree& tree, juce::OutputStream& stream);
} // namespace OVM
