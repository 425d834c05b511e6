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
}

EditorWindow::~EditorWindow()
{
    clearContentComponent(); // while the native window that the editor lives in is still there
}
} // namespace OVM::Lab
