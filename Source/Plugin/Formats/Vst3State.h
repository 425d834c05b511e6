// The wrapping in which the framework's VST3 wrapper keeps the plug-in's state. Any thread but the audio thread.
#pragma once

#include <string_view>

namespace OVM::Vst3State
{
/** Whether every offset and length in the wrapping stays inside the bytes. The wrapper follows them unchecked, so a
    project file that was cut short or damaged would bring the host down. Bytes without any wrapping pass. */
bool isIntact (std::string_view bytes);
} // namespace OVM::Vst3State
