// The palette, the fonts and the buttons of every window, and the colour and images of one source type.
// Message thread.
#pragma once

#include "Core/Choices/Choices.h"

namespace OVM
{
class OrvoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit OrvoLookAndFeel (Choice<SourceType::Type>);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted,
                               bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    /** The one that the component wears, or null when it wears another kind. */
    static const OrvoLookAndFeel* of (const juce::Component&);

    /** Invalid for data that is no image. */
    static juce::Image loadImage (const char* data, int size);

    /** Shows the image at half its pixel size, so that it stays sharp on dense displays, at a point of its parent. */
    static void position (juce::DrawableImage&, juce::Point<int> topLeft);

    /** The same for a point of the editor. */
    static void positionAbsolute (juce::DrawableImage&, int x, int y);

    static inline const juce::Colour BackgroundColor { 0xff1e2744 }, BackgroundColorSecondary { 0xff151b2f };
    static inline const juce::Colour ButtonColorInactive { 0xff646e9d };
    static inline const juce::Colour TextColor { 0xffffffff }, TextColorSecondary { 0xff646e9d },
        TextColorInactive { 0xff1e2744 };
    static inline const juce::Colour MeterColorLow { 0xff319579 }, MeterColorMid { 0xffa49051 },
        MeterColorHigh { 0xffaf3a43 };

    static constexpr int gap = 4; ///< pixels between the panels of the editor, and between its buttons

    // Functions, because a typeface may exist only while the framework does.
    static juce::Font ModuleHeaderFont();
    static juce::Font ButtonFont();
    static juce::Font MiniFont();
    static juce::Font ExplanationHeaderFont();
    static juce::Font ExplanationBodyFont();
    static juce::Font CreditsFont();
    static juce::Font VersionUpdateFont();
    static juce::Font HeadVantryFont();
    static juce::Font HeadVantryTitleBarFont();

    juce::Image ledOnImage, ledOffImage, logoImage, iconImage;
    juce::Colour accentColor;
    juce::Font titleFont;
    const Choice<SourceType::Type> sourceType;
};

/** Gives a label its font, colour and justification in one go. */
void styleLabel (juce::Label&, const juce::Font&, juce::Colour, juce::Justification);
} // namespace OVM
