#include "Lab/EditorWindow.h"

#include "Lab/Error.h"

namespace OVM::Lab
{
EditorWindow::EditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft)
    : DocumentWindow (plugin.getName(), juce::Colours::black, closeButton, false)
{
    setUsingNativeTitleBar (true);

    auto* editor = plugin.createEditorIfNeeded();

    if (editor == nullptr)
        throw Error (plugin.getName() + " has no editor");

    setContentOwned (editor, true);
    setTopLeftPosition (topLeft);
    addToDesktop();
    setVisible (true);
    startTimerHz (4);
}

EditorWindow::~EditorWindow()
{
    clearContentComponent(); // while the native window that the editor lives in is still there
}

/** The framework looks for X events only when new ones come in, so a click on the close button that arrived during one
    of its own queries would lie unread. Setting the title makes one come in. */
void EditorWindow::timerCallback()
{
    getPeer()->setTitle (getName());
}
} // namespace OVM::Lab
