// Tells whether the user is working in the host or in another program. Message thread.
#pragma once

#include "Core/Juce.h"

struct xcb_connection_t;

namespace OVM
{
class HostFocus
{
public:
    bool isHostInForeground();

private:
#if JUCE_LINUX
    std::shared_ptr<xcb_connection_t> connection;
#endif
};
} // namespace OVM
