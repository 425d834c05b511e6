// A window of the host's that holds an instance's editor and is named after the plug-in. Message thread only.
#pragma once

#include "Core/Juce.h"

namespace OVM::Lab
{
class EditorWindow final : public juce::DocumentWindow, private juce::Timer
{
public:
    /** Throws an Error when the plug-in gives no editor. */
    EditorWindow (juce::AudioPluginInstance&, juce::Point<int> topLeft);
    ~EditorWindow() override;

    /** Whether the user has asked to close the window. Closing it is up to its owner. */
    bool closeRequested = false;

private:
    void closeButtonPressed() override { closeRequested = true; }
    void timerCallback() override;
};
} // namespace OVM::Lab
