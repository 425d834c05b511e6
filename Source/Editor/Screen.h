// What the plug-in's own windows need to know about the screen. Message thread.
#pragma once

#include "Core/Juce.h"

namespace OVM::Screen
{
/** False in a scanner or a render machine without a display, where no window may be put on the desktop. */
inline bool exists()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace OVM::Screen
