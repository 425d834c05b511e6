#include "Editor/HostFocus.h"

#if JUCE_LINUX
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace OVM
{
#if JUCE_LINUX
// On Linux the framework knows only whether one of the plug-in's own windows has the keyboard, so the X server is
// asked. Not through Xlib: another program's window can vanish between two requests, and Xlib's answer to such an
// error is to end the process.
namespace
{
    template <typename Reply>
    auto owned (Reply* reply)
    {
        return std::unique_ptr<Reply, void (*) (void*)> (reply, std::free);
    }

    /** A window's 32-bit property. 0 when either does not exist. */
    uint32_t readProperty (xcb_connection_t* server, xcb_window_t window, std::string_view name)
    {
        const auto atomRequest = xcb_intern_atom (server, true, (uint16_t) name.size(), name.data());
        const auto atom = owned (xcb_intern_atom_reply (server, atomRequest, nullptr));

        if (atom == nullptr)
            return 0;

        const auto request = xcb_get_property (server, false, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
        const auto property = owned (xcb_get_property_reply (server, request, nullptr));

        if (property == nullptr || xcb_get_property_value_length (property.get()) != sizeof (uint32_t))
            return 0;

        return *static_cast<const uint32_t*> (xcb_get_property_value (property.get()));
    }

    bool belongsToThisProcess (xcb_connection_t* server, xcb_window_t window)
    {
        return readProperty (server, window, "_NET_WM_PID") == (uint32_t) getpid();
    }
} // namespace

bool HostFocus::isHostInForeground()
{
    if (connection == nullptr)
        connection.reset (xcb_connect (nullptr, nullptr), xcb_disconnect);

    auto* server = connection.get();

    if (xcb_connection_has_error (server) != 0)
        return false;

    for (auto screens = xcb_setup_roots_iterator (xcb_get_setup (server)); screens.rem > 0; xcb_screen_next (&screens))
        if (belongsToThisProcess (server, readProperty (server, screens.data->root, "_NET_ACTIVE_WINDOW")))
            return true;

    // A click gives the keyboard to the status window, which the window manager does not know and never calls active.
    const auto keyboard = owned (xcb_get_input_focus_reply (server, xcb_get_input_focus (server), nullptr));
    return keyboard != nullptr && belongsToThisProcess (server, keyboard->focus);
}
#else
bool HostFocus::isHostInForeground()
{
    return juce::Process::isForegroundProcess();
}
#endif
} // namespace OVM
