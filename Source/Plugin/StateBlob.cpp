/*
 * Turns an instance's tree into compressed text and back. Decoding tries the plain prefix first,
 * then inflates, and takes the bytes as bare text only when inflating gives nothing.
 */
#include "Plugin/StateBlob.h"

#include "Core/XmlWriter.h"

#include <string_view>

namespace OVM::StateBlob
{
namespace
{
    constexpr std::string_view noZipPrefix = "nozip\n";
    constexpr int64 largestTextBytes = std::numeric_limits<int>::max();

    juce::String toText (std::string_view bytes)
    {
        // Without a zero byte, find() gives npos and substr() keeps everything.
        bytes = bytes.substr (0, bytes.find ('\0'));
        return bytes.empty() ? juce::String() : juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    /** Measured first, so that a small blob cannot fill the host's memory before it is refused. */
    int64 getInflatedSize (juce::InputStream& inflater)
    {
        std::vector<char> scratch (1 << 16);
        int64 size = 0;

        // Stops at the first read that passes the limit, so a huge stream costs time but never
        // more memory than the scratch buffer.
        while (size <= largestTextBytes)
        {
            const auto numRead = inflater.read (scratch.data(), (int) scratch.size());

            if (numRead <= 0)
                break;

            size += numRead;
        }

        return size;
    }

    /** Straight into the string's own buffer, since an hour's text has 80 MB. */
    juce::String readText (juce::InputStream& stream, int numBytes)
    {
        juce::String text;
        text.preallocateBytes ((size_t) numBytes + 1);

        auto* const buffer = text.getCharPointer().getAddress();
        // A failed read returns -1, which becomes 0 here and leaves an empty text. The extra byte
        // reserved above holds this terminator when all numBytes arrive.
        buffer[std::max (0, stream.read (buffer, numBytes))] = '\0';
        return text;
    }
} // namespace

void append (const juce::ValueTree& instanceNode, juce::MemoryBlock& destination)
{
    // Adds to what the block already holds. The compressor must be declared after the stream: it
    // is destroyed first, and then still writes its last bytes into it.
    juce::MemoryOutputStream stream (destination, true);
    juce::GZIPCompressorOutputStream compressor (stream);
    writeAsXml (instanceNode, compressor);
    compressor.writeByte (0);
}

juce::String decode (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    const std::string_view bytes (static_cast<const char*> (data), size);

    if (bytes.starts_with (noZipPrefix))
        return toText (bytes.substr (noZipPrefix.size()));

    juce::MemoryInputStream source (data, size, false);
    juce::GZIPDecompressorInputStream inflater (source);
    const auto inflatedSize = getInflatedSize (inflater);

    if (inflatedSize > largestTextBytes)
        return {};

    // Measuring has used the stream up. Going back to 0 makes the inflater start again from the
    // beginning of its source.
    inflater.setPosition (0);
    const auto text = readText (inflater, (int) inflatedSize);
    return text.isNotEmpty() ? text : toText (bytes);
}
} // namespace OVM::StateBlob
