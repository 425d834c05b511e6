#include "Plugin/Formats/Vst3State.h"

#include <juce_core/juce_core.h>

namespace OVM::Vst3State
{
namespace
{
    using Bytes = std::string_view;
    using juce::ByteOrder;

    /** The plug-in's own bytes; perhaps followed by zeros, the wrapper's bypass setting, its size and a mark. */
    bool isIntactChunk (Bytes bytes)
    {
        constexpr Bytes mark = "JUCEPrivateData";
        constexpr size_t numberSize = 8, longestSetting = 1024; // it is a tree, which is read recursively

        if (bytes.size() < mark.size() + numberSize || ! bytes.ends_with (mark))
            return true;

        const auto before = bytes.size() - mark.size() - numberSize;
        const auto settingSize = ByteOrder::littleEndianInt64 (bytes.data() + before);
        return settingSize <= longestSetting && settingSize + numberSize <= before;
    }

    /** A VST2 bank, whose header ends in the size of its chunk. */
    bool isIntactBank (Bytes bytes)
    {
        constexpr size_t headerSize = 160;

        if (bytes.size() < headerSize)
            return false;

        const auto chunkSize = (juce::int32) ByteOrder::bigEndianInt (bytes.data() + headerSize - 4);
        return chunkSize >= 0 && isIntactChunk (bytes.substr (headerSize, (size_t) chunkSize));
    }

    /** "VstW", the size of the fields that follow, those fields and a bank. */
    bool isIntactWrappedBank (Bytes bytes)
    {
        constexpr size_t fieldsStart = 8;

        if (bytes.size() < fieldsStart)
            return false;

        const auto bankStart = fieldsStart + ByteOrder::bigEndianInt (bytes.data() + 4);
        return bankStart <= bytes.size() && isIntactBank (bytes.substr (bankStart));
    }

    /** A whole preset file, as one old host hands it over: a header, the parts, and a list of where they are. */
    bool isIntactPresetFile (Bytes bytes)
    {
        constexpr size_t listOffsetAt = 40, headerSize = 48, listHeaderSize = 8, entrySize = 20;

        if (bytes.size() < headerSize)
            return false;

        const auto entriesStart = listHeaderSize + ByteOrder::littleEndianInt (bytes.data() + listOffsetAt);

        if (entriesStart > bytes.size())
            return false;

        for (auto list = bytes.substr (entriesStart); list.size() >= entrySize; list.remove_prefix (entrySize))
        {
            const auto start = ByteOrder::littleEndianInt64 (list.data() + 4);
            const auto size = ByteOrder::littleEndianInt64 (list.data() + 12);

            if (list.starts_with ("Comp")
                && (start > bytes.size() || size > bytes.size() - start
                    || ! isIntactWrappedBank (bytes.substr (start, size))))
                return false;
        }

        return true;
    }
} // namespace

bool isIntact (std::string_view bytes)
{
    if (bytes.starts_with ("VstW"))
        return isIntactWrappedBank (bytes);

    if (bytes.starts_with ("CcnK"))
        return isIntactBank (bytes);

    return bytes.starts_with ("VST3") ? isIntactPresetFile (bytes) : isIntactChunk (bytes);
}
} // namespace OVM::Vst3State
