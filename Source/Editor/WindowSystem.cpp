#include "Editor/WindowSystem.h"

#if JUCE_LINUX
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace OVM
{
#if JUCE_LINUX
// The X server is not asked through Xlib: a window that is not ours can vanish between two requests, and Xlib's
// answer to such an error is to end the process.
namespace
{
    struct Free
    {
        void operator() (void* memory) const { std::free (memory); }
    };

    template <typename Reply>
    auto owned (Reply* reply)
    {
        return std::unique_ptr<Reply, Free> (reply);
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

xcb_connection_t* WindowSystem::getServer()
{
    if (connection == nullptr)
        connection.reset (xcb_connect (nullptr, nullptr), xcb_disconnect);

    return xcb_connection_has_error (connection.get()) == 0 ? connection.get() : nullptr;
}

std::optional<juce::Point<float>> WindowSystem::findMouseIn (const juce::ComponentPeer& peer)
{
    auto* server = getServer();

    if (server == nullptr)
        return std::nullopt;

    const auto queryMouse = [server] (xcb_window_t relativeTo)
    { return owned (xcb_query_pointer_reply (server, xcb_query_pointer (server, relativeTo), nullptr)); };

    const auto window = (xcb_window_t) reinterpret_cast<uintptr_t> (peer.getNativeHandle());
    const auto family = owned (xcb_query_tree_reply (server, xcb_query_tree (server, window), nullptr));
    const auto inParent = family != nullptr ? queryMouse (family->parent) : nullptr;
    const auto inWindow = inParent != nullptr && inParent->child == window ? queryMouse (window) : nullptr;

    if (inWindow == nullptr)
        return std::nullopt;

    return juce::Point<float> (inWindow->win_x, inWindow->win_y) / (float) peer.getPlatformScaleFactor();
}

/** The framework knows only whether one of the plug-in's own windows has the keyboard. */
bool WindowSystem::isHostInForeground()
{
    auto* server = getServer();

    if (server == nullptr)
        return false;

    for (auto screens = xcb_setup_roots_iterator (xcb_get_setup (server)); screens.rem > 0; xcb_screen_next (&screens))
        if (belongsToThisProcess (server, readProperty (server, screens.data->root, "_NET_ACTIVE_WINDOW")))
            return true;

    // A click gives the keyboard to the status window, which the window manager does not know and never calls active.
    const auto keyboard = owned (xcb_get_input_focus_reply (server, xcb_get_input_focus (server), nullptr));
    return keyboard != nullptr && belongsToThisProcess (server, keyboard->focus);
}
#else
bool WindowSystem::isHostInForeground()
{
    return juce::Process::isForegroundProcess();
}
#endif
} // namespace OVM
