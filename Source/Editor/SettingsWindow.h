// The window with the settings that all instances share. There is one at most. Message thread.
#pragma once

#include "Editor/DialogLookAndFeel.h"
#include "Editor/Segments.h"

namespace OVM
{
class SettingsWindow : public juce::DocumentWindow, private juce::DeletedAtShutdown
{
public:
    class Component : public juce::Component, private juce::Button::Listener
    {
    public:
        Component();

        void resized() override;
        void updateLatencySettingButtonsFromPref();

    private:
        void buttonClicked (juce::Button*) override;

        juce::Label headingLabel { {}, "Global Settings (applied after Host restart)" };
        juce::Label latencyLabel { {}, "Look-Ahead Length:" };
        Segments::Map<juce::TextButton> latencySettingButtons;
    };

    ~SettingsWindow() override;

    /** Opens the window, or brings the open one to the front. */
    static void show();

    void closeButtonPressed() override;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SettingsWindow)

private:
    SettingsWindow();

    DialogLookAndFeel lookAndFeel;
};
} // namespace OVM
