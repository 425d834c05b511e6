/*
 * Supplies the editor's fonts, colours and images and draws its buttons. The source type given to
 * the constructor selects the accent colour, icon, logo and title font, which components fetch
 * through of() once they have a parent. Fonts come from typefaces that are loaded once and shared
 * by all looks. The positioning helpers take a drawable's size from its image, so the image has to
 * be set before they are called.
 */
#include "Editor/OrvoLookAndFeel.h"

#include "BinaryData.h"
#include "Editor/TrimmedTypeface.h"

namespace OVM
{
using namespace BinaryData;

namespace
{
    class Raleway : private juce::DeletedAtShutdown
    {
    public:
        // JUCE deletes the object at shutdown. Clearing the pointer keeps getInstance() from
        // returning a deleted object afterwards.
        ~Raleway() override { clearSingletonInstance(); }

        const juce::Typeface::Ptr light = load (RalewayLight_ttf, RalewayLight_ttfSize),
                                  regular = load (RalewayRegular_ttf, RalewayRegular_ttfSize),
                                  semiBold = load (RalewaySemiBold_ttf, RalewaySemiBold_ttfSize),
                                  bold = load (RalewayBold_ttf, RalewayBold_ttfSize);

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Raleway)

    private:
        static juce::Typeface::Ptr load (const char* data, size_t size)
        {
            // Windows adds room for stacked accents above the letters, which would push them out of our narrow labels.
            constexpr auto designedDescent = 0.2f, tolerance = 0.01f;

            const auto face = juce::Typeface::createSystemTypefaceFor (data, size);
            // The descent is a proportion of the font's height, so extra room above the letters
            // makes it smaller. A face with 0.2 is used as it is, and one with 0.15 is wrapped.
            // The tolerance keeps rounding from wrapping a face that needs no trimming.
            return face->getDescent() < designedDescent - tolerance ? new TrimmedTypeface (face, designedDescent)
                                                                    : face;
        }
    };

    JUCE_IMPLEMENT_SINGLETON (Raleway)

    juce::Font raleway (const juce::Typeface::Ptr Raleway::*face, float points, float extraKerning = 0.0f)
    {
        // The member pointer names a face without touching the singleton, so the typefaces are
        // loaded when the first font is requested.
        return juce::Font (Raleway::getInstance()->*face)
            .withPointHeight (points)
            .withExtraKerningFactor (extraKerning);
    }

    struct SourceTypeStyle
    {
        juce::uint32 accent;
        // These only refer to the embedded binary data and own nothing.
        std::span<const char> icon, logo;
        float titleKerning;
    };

    // A type without a case gives no style, and the constructor then leaves the accent, images and
    // title font at their defaults.
    std::optional<SourceTypeStyle> styleOf (SourceType::Type type)
    {
        using Style = SourceTypeStyle;

        // clang-format off
        switch (type)
        {
            case SourceType::Voice:   return Style { 0xff3badff, { voiceicon_png, voiceicon_pngSize },
                                                     { voicelogo_png, voicelogo_pngSize }, 0.2f };
            case SourceType::Music:   return Style { 0xff3dca99, { musicicon_png, musicicon_pngSize },
                                                     { musiclogo_png, musiclogo_pngSize }, 0.2f };
            case SourceType::Master:  return Style { 0xffe2c360, { mastericon_png, mastericon_pngSize },
                                                     { masterlogo_png, masterlogo_pngSize }, 0.15f };
            case SourceType::SoundFX: return Style { 0xfff2484b, { soundfxicon_png, soundfxicon_pngSize },
                                                     { soundfxlogo_png, soundfxlogo_pngSize }, 0.1f };
        }
        // clang-format on

        return std::nullopt;
    }

    /** The status window's buttons are too low for an LED. */
    bool isMini (const juce::Button& button)
    {
        return button.getHeight() <= 7;
    }

    juce::Rectangle<int> textAreaOf (const juce::Button& button)
    {
        const auto mini = isMini (button);
        // A free-standing button of 80 by 20 has a corner size of 10, so its text is indented by
        // 10 / 2 + 14 = 19 at both sides and by 4 above and below, which leaves 42 by 12. A side
        // connected to a neighbour is indented by only 10 / 4 + 14 = 16.
        const auto cornerSize = std::min (button.getWidth(), button.getHeight()) / 2;

        const auto indent = [&] (bool connected)
        {
            // The LED ends at x = 13. Its room is kept free on the right as well, so the text
            // stays centred in the button.
            constexpr int roomForLed = 14;
            return mini ? (connected ? 0 : 1) : cornerSize / (connected ? 4 : 2) + roomForLed;
        };

        const auto vertical = mini ? 1 : std::min (4, button.proportionOfHeight (0.3f));
        return juce::BorderSize (vertical, indent (button.isConnectedOnLeft()), vertical,
                                 indent (button.isConnectedOnRight()))
            .subtractedFrom (button.getLocalBounds());
    }
} // namespace

// clang-format off
juce::Font OrvoLookAndFeel::ModuleHeaderFont()       { return raleway (&Raleway::light, 10.0f, 0.1f); }
juce::Font OrvoLookAndFeel::ButtonFont()             { return raleway (&Raleway::semiBold, 10.0f, 0.025f); }
juce::Font OrvoLookAndFeel::MiniFont()               { return raleway (&Raleway::bold, 7.0f); }
juce::Font OrvoLookAndFeel::ExplanationHeaderFont()  { return raleway (&Raleway::semiBold, 14.0f); }
juce::Font OrvoLookAndFeel::ExplanationBodyFont()    { return raleway (&Raleway::light, 10.0f); }
juce::Font OrvoLookAndFeel::CreditsFont()            { return raleway (&Raleway::light, 9.0f, 0.025f); }
juce::Font OrvoLookAndFeel::VersionUpdateFont()      { return raleway (&Raleway::bold, 10.0f, 0.025f); }
juce::Font OrvoLookAndFeel::HeadVantryFont()         { return raleway (&Raleway::regular, 9.0f); }
juce::Font OrvoLookAndFeel::HeadVantryTitleBarFont() { return raleway (&Raleway::bold, 8.0f, -0.005f); }
// clang-format on

OrvoLookAndFeel::OrvoLookAndFeel (Choice<SourceType::Type> type)
    : ledOnImage (loadImage (buttonledlight_png, buttonledlight_pngSize)),
      ledOffImage (loadImage (buttonleddark_png, buttonleddark_pngSize)),
      sourceType (type)
{
    if (const auto style = styleOf (sourceType.value))
    {
        accentColor = juce::Colour (style->accent);
        iconImage = loadImage (style->icon.data(), (int) style->icon.size());
        logoImage = loadImage (style->logo.data(), (int) style->logo.size());
        titleFont = raleway (&Raleway::semiBold, 24.0f, style->titleKerning);
    }
}

void OrvoLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto corner = isMini (button) ? 1.0f : 4.0f;
    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto inRow = left || right;
    // A connection to the left or right takes precedence over one above or below. The first button
    // of a row is rounded at its left corners only, and one in the middle not at all, even if it
    // also touches a button above.
    const auto top = ! inRow && button.isConnectedOnTop(), bottom = ! inRow && button.isConnectedOnBottom();

    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), corner, corner,
                               ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    g.setColour (button.getToggleState() ? accentColor : ButtonColorInactive);
    g.fillPath (shape);
}

void OrvoLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown)
{
    constexpr int maxLines = 2;

    g.setColour (isHighlighted || isDown ? TextColor : TextColorInactive);
    g.setFont (isMini (button) ? MiniFont() : ButtonFont());

    // A narrow button can have no room for text: one of 30 by 20 would have 30 - 38 = -8 pixels.
    // It still gets its LED.
    if (const auto area = textAreaOf (button); area.getWidth() > 0)
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, maxLines);

    if (! isMini (button))
        g.drawImage (button.getToggleState() ? ledOnImage : ledOffImage, { 5.0f, 5.0f, 8.0f, 8.0f });
}

const OrvoLookAndFeel* OrvoLookAndFeel::of (const juce::Component& component)
{
    // A component without a look of its own uses its parent's, and in the end JUCE's default, for
    // which the cast gives null. The assertion works in debug builds only, so callers have to
    // check the result.
    const auto* look = dynamic_cast<const OrvoLookAndFeel*> (&component.getLookAndFeel());
    jassert (look != nullptr);
    return look;
}

juce::Image OrvoLookAndFeel::loadImage (const char* data, int size)
{
    // Data that cannot be decoded gives a null image, whose width and height are 0.
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

void OrvoLookAndFeel::position (juce::DrawableImage& drawable, juce::Point<int> topLeft)
{
    const auto& image = drawable.getImage();
    // Images are shown at half their pixel size, which keeps them sharp on displays with a scale
    // of 2. One of 60 by 40 pixels covers 30 by 20, and an odd pixel is dropped by the integer
    // division.
    drawable.setBoundingBox (
        juce::Rectangle (image.getWidth() / 2, image.getHeight() / 2).withPosition (topLeft).toFloat());
}

void OrvoLookAndFeel::positionAbsolute (juce::DrawableImage& drawable, int x, int y)
{
    // The point is given in the editor's coordinates and converted to the parent's by subtracting
    // the position of each ancestor below the editor. For (126, 24) in a panel at (10, 20)
    // directly in the editor, the result is (116, 4). The ancestors must therefore have their
    // positions before this is called.
    juce::Point topLeft (x, y);

    // A restored state lays panels out again when the editor may be anywhere in its host's window.
    for (auto* ancestor = drawable.getParentComponent();
         ancestor != nullptr && dynamic_cast<juce::AudioProcessorEditor*> (ancestor) == nullptr;
         ancestor = ancestor->getParentComponent())
        topLeft -= ancestor->getPosition();

    position (drawable, topLeft);
}

void styleLabel (juce::Label& label, const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}
} // namespace OVM
