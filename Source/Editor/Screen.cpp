#include "Editor/Screen.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace OVM::Screen
{
bool exists()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** The framework takes it for granted that a window manager has made these. On an X server without one, as render
    machines have, its first window would be a protocol error, for which Xlib ends the host.
*/
static void createWindowManagerAtoms()
{
#if JUCE_LINUX
    using juce::XWindowSystemUtilities::Atoms;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto& system = *juce::XWindowSystem::getInstance();

    for (const auto* name : { "WM_PROTOCOLS", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_STATE" })
        Atoms::getCreating (system.getDisplay(), name);

    // It has looked them up once, when it connected.
    const_cast<Atoms&> (system.getAtoms()) = Atoms (system.getDisplay());
#endif
}

bool prepareForWindow()
{
    if (! exists())
        return false;

    createWindowManagerAtoms();
    return true;
}
} // namespace OVM::Screen
