// Questions to the window system that the framework answers wrongly on Linux. Message thread.
#pragma once

#include "Core/Juce.h"

struct xcb_connection_t;

namespace OVM
{
/** Hold it in a juce::SharedResourcePointer, so that all windows share one connection. */
class WindowSystem
{
public:
    /** Whether the user is working in the host, and not in another program. */
    bool isHostInForeground();

#if JUCE_LINUX
    /** In the window's coordinates. Nothing when the mouse is elsewhere, or over another window that covers it. */
    std::optional<juce::Point<float>> findMouseIn (const juce::ComponentPeer&);

private:
    /** Null when there is none. */
    xcb_connection_t* getServer();

    std::shared_ptr<xcb_connection_t> connection;
#endif
};
} // namespace OVM
