// The plug-in's look for the windows that have a frame: the settings and the download question. Message thread.
#pragma once

#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
class DialogLookAndFeel : public OrvoLookAndFeel
{
public:
    DialogLookAndFeel();

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX,
                                     int titleSpaceWidth, const juce::Image*, bool) override;

    void drawResizableWindowBorder (juce::Graphics&, int width, int height, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;

    juce::Font getAlertWindowTitleFont() override { return ExplanationHeaderFont(); }
    juce::Font getAlertWindowMessageFont() override { return ExplanationBodyFont(); }
    int getAlertWindowButtonHeight() override { return buttonHeight; }
    int getTextButtonWidthToFitText (juce::TextButton&, int) override { return 90; }

    static constexpr int buttonHeight = 18;
};
} // namespace OVM
