/*
 * Moves the mouse over components that offer an explanation and checks what the ExplanationCMP
 * panel shows. A giver supplies a title, a body and an instance ID, and the ID selects the panel
 * that displays them; with no giver under the mouse, the panel returns to its default texts. New
 * texts arrive with a delay, so the tests wait for them before they look at anything else.
 */
#include "Editor/Desk.h"

namespace OVM
{
using namespace Test;

constexpr auto defaultTitle = "I'm all ears!";

TEST (Explanation, GoesFromOneButtonToTheNextWithoutTheDefaultTexts)
{
    const Desk desk;
    auto& title = dynamic_cast<juce::Label&> (*desk.find (defaultTitle));
    EXPECT_EQ (title.findColour (juce::Label::textColourId), OrvoLookAndFeel::TextColorSecondary);

    hover (desk.find ("Varying Source(s)"));
    ASSERT_TRUE (comesToShow (*desk.editor, "Auto-Volume > Varying Source(s)"));
    EXPECT_EQ (title.findColour (juce::Label::textColourId), OrvoLookAndFeel::TextColor);

    hover (desk.find ("Max"));
    // Right after the move the previous text must still stand, as the new one follows later and
    // replaces it without a detour.
    EXPECT_EQ (title.getText(), "Auto-Volume > Varying Source(s)");
    ASSERT_TRUE (comesToShow (*desk.editor, "Compression > Max"));
    EXPECT_NE (desk.find ("Very strong compression. Very loud, but can sound harsh. "
                          "Think commercials or commercial broadcasting."),
               nullptr);

    // The header's title gives no explanation, so the default comes back.
    hover (desk.find ("VOICE"));
    EXPECT_TRUE (comesToShow (*desk.editor, defaultTitle));
}

/** Lays the text out as the label does, which ends it in an ellipsis when there is too little room. */
static bool showsAllOfItsText (const juce::Label& label)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    // At least one line, even if the font is taller than the area. An area 40 high with a font
    // height of 14 gives 2 lines.
    const auto maxLines = std::max (1, (int) (area.getHeight() / label.getFont().getHeight()));

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (label.getFont(), label.getText(), 0.0f, 0.0f, area.getWidth(), area.getHeight(),
                          label.getJustificationType(), maxLines, label.getMinimumHorizontalScale());
    juce::String shown;

    for (const auto& glyph : glyphs)
        shown += glyph.getCharacter();

    // Line breaking may drop blanks and newlines, so both sides are compared without them. A
    // character that was cut off, or an ellipsis in its place, makes them differ.
    return shown.removeCharacters (" \n") == label.getText().removeCharacters (" \n");
}

TEST (Explanation, HasRoomForEveryPresetsTexts)
{
    for (const auto& [type, index] : MultipleChoiceOptions<SourceType::Type>::toIndex())
    {
        const Desk desk (type);
        const auto labels = findAll<juce::Label> (*ExplanationCMP::get (desk.instance.id));

        for (auto* button : findAll<ExplanationCMP::GivingComponent<juce::TextButton>> (*desk.editor))
        {
            hover (button);
            // Without this wait the labels would still hold the previous button's texts and the
            // check would prove nothing.
            ASSERT_TRUE (comesToShow (*desk.editor, button->getTitle()));

            for (const auto* label : labels)
                EXPECT_TRUE (showsAllOfItsText (*label)) << label->getText();
        }
    }
}

TEST (Explanation, AGiverThatIsDestroyedUnderTheMouseTakesItsTextWithIt)
{
    Desk desk;
    // This shared pointer keeps the panel alive while no editor exists, so the next editor has to
    // take in the same one.
    const auto panel = ExplanationCMP::get (desk.instance.id);

    hover (desk.find ("Max"));
    ASSERT_TRUE (comesToShow (*panel, "Compression > Max"));

    desk.closeEditor();
    EXPECT_TRUE (comesToShow (*panel, defaultTitle));

    desk.openEditor();
    EXPECT_TRUE (desk.editor->isParentOf (panel.get()));
}

TEST (Explanation, TheInnermostGiverUnderTheMouseSpeaks)
{
    struct Giver : ExplanationCMP::GivingComponent<juce::Component>
    {
        Giver (const char* name, juce::Component& parent, juce::Rectangle<int> bounds)
        {
            setName (name);
            setBounds (bounds);
            parent.addAndMakeVisible (this);
        }

        juce::String getTitle() override { return getName(); }
        juce::String getBody() override { return {}; }
        // The ID differs from the desk's, so these texts go to a panel of their own.
        int64 getInstanceID() const override { return 7; }
    };

    const Desk desk;
    const auto panel = ExplanationCMP::get (7);
    // The inner giver is declared last and so destroyed first, before its parent.
    Giver outer ("outer", *desk.editor, { 0, 0, 100, 100 }), inner ("inner", outer, { 0, 0, 20, 20 });

    // Covers the way from a child out to its parent and back in again.
    for (auto* giver : { &inner, &outer, &inner })
    {
        hover (giver);
        ASSERT_TRUE (comesToShow (*panel, giver->getName()));
    }

    // "Max" speaks to the desk's panel, which leaves panel 7 without a giver.
    hover (desk.find ("Max"));
    EXPECT_TRUE (comesToShow (*panel, defaultTitle));
}

TEST (Explanation, TheAssistantOpensItsEyeAgainAfterAWink)
{
    ExplanationCMP::Vantry vantry;
    const auto open = findAll<juce::DrawableImage> (vantry);

    // Calling the callback directly starts the wink at once. The lists hold component pointers, so
    // a different list means that another image is shown.
    vantry.timerCallback();
    const auto winking = findAll<juce::DrawableImage> (vantry);
    ASSERT_EQ (winking.size(), 1u);
    EXPECT_NE (winking, open);

    EXPECT_TRUE (waitUntil ([&] { return findAll<juce::DrawableImage> (vantry) == open; }, std::chrono::seconds (19)));
}
} // namespace OVM
