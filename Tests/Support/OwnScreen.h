// An X server with a window manager for one test alone, with a user's mouse and eyes. Linux only; message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct _XDisplay;

namespace OVM::Test
{
/** Everything that connects to a display while this exists, in this process or a new one, comes here. */
class OwnScreen
{
public:
    OwnScreen();
    ~OwnScreen();

    /** Real input events. The words are xdotool's, and the message loop runs meanwhile. */
    void xdotool (const juce::String& words) const;
    void moveMouse (juce::Point<int>) const;
    void click (juce::Point<int>) const;

    /** Where the window really is. The framework can miss that the window manager has moved it. */
    juce::Point<int> locate (const juce::Component& window) const;

    int countPixels (juce::Rectangle<int> area, juce::Colour) const;

    /** Runs the message loop until a pixel of the area has the colour. */
    [[nodiscard]] bool comesToShow (juce::Rectangle<int> area, juce::Colour) const;

    /** Opens a window that does not belong to this process, as far as anyone can tell. It becomes the active one. */
    void openForeignWindow() const;

    /** Opens a window of this process's own, such as a host's main window. It becomes the active one. */
    void openOwnWindow() const;

private:
    const juce::String sharedDisplay;
    juce::ChildProcess server, windowManager;
    _XDisplay* display = nullptr;
};
} // namespace OVM::Test
