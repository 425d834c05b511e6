// What the plug-in's own windows need of the screen. Message thread, or a holder of its lock.
#pragma once

namespace OVM::Screen
{
/** False in a scanner or on a render machine without a display. */
bool exists();

/** To be called before a window is put on the desktop, which must not happen when the answer is false. */
[[nodiscard]] bool prepareForWindow();
} // namespace OVM::Screen
