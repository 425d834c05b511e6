// The bytes that a host stores for an instance: its XML text and a zero byte, as a zlib stream. Any thread.
#pragma once

#include "Core/Juce.h"

namespace OVM::StateBlob
{
void append (const juce::ValueTree& instanceNode, juce::MemoryBlock& destination);

/** Also takes the text uncompressed, bare or after the line "nozip". Empty for a stream that inflates beyond 2 GiB. */
juce::String decode (const void* data, size_t size);
} // namespace OVM::StateBlob
