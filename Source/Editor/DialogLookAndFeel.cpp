/*
 * Gives the framework's framed windows the plug-in's colours and fonts. The constructor feeds the
 * palette into a colour scheme, from which stock widgets take their colours, while the overrides
 * paint the title bar and the border directly.
 */
#include "Editor/DialogLookAndFeel.h"

namespace OVM
{
DialogLookAndFeel::DialogLookAndFeel() : OrvoLookAndFeel (SourceType::Master)
{
    // Starts from a full scheme, so the colours not replaced below keep their dark values.
    auto scheme = getDarkColourScheme();
    scheme.setUIColour (ColourScheme::windowBackground, BackgroundColor);
    scheme.setUIColour (ColourScheme::widgetBackground, BackgroundColorSecondary);
    scheme.setUIColour (ColourScheme::outline, TextColorSecondary);
    scheme.setUIColour (ColourScheme::defaultText, TextColor);
    // Derives the widgets' colours from the scheme, so it has to come after the changes.
    setColourScheme (scheme);
}

void DialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int width,
                                                    int height, int, int, const juce::Image*, bool)
{
    g.fillAll (BackgroundColorSecondary);
    g.setColour (TextColor);
    g.setFont (ModuleHeaderFont());
    // The title is centred on the whole bar; the space that the framework sets aside for it is
    // ignored.
    g.drawText (window.getName().toUpperCase(), 0, 0, width, height, juce::Justification::centred);
}

void DialogLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int width, int height,
                                                   const juce::BorderSize<int>&, juce::ResizableWindow&)
{
    g.setColour (TextColorSecondary); // sets the window off from an editor behind it
    g.drawRect (0, 0, width, height);
}
} // namespace OVM
