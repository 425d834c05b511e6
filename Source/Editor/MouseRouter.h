// Makes sure that an editor gets the mouse when several are open on Linux. Message thread.
//
// The framework keeps one screen position for all windows that are embedded in a host's. So it takes every editor
// for lying on top of the others, and sends the mouse's moves to the one that was opened or clicked last.
#pragma once

#include "Editor/WindowSystem.h"

namespace OVM
{
#if JUCE_LINUX
class MouseRouter : private juce::Timer
{
public:
    explicit MouseRouter (juce::Component& editorToServe);

private:
    void timerCallback() override;

    juce::Component& editor;
    juce::SharedResourcePointer<WindowSystem> windowSystem;
    bool mouseWasInside = false;
};
#else
struct MouseRouter
{
    explicit MouseRouter (juce::Component&) {}
};
#endif
} // namespace OVM
