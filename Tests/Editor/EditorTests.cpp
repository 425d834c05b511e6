/*
 * Opens the plug-in's editor on a Desk and checks it from outside: where its components lie, which
 * buttons are lit, and what a click or a restored state changes. The state tree sits in the
 * middle: a click writes to it and the editor shows what it holds, so the tests compare tree,
 * buttons and stored counters. Buttons are read as text, with brackets round those that are
 * switched on. Where a change may reach the screen late, comesToShow waits for it before the rest
 * is read at once.
 */
#include "Editor/ControlsCMP.h"
#include "Editor/Desk.h"
#include "Editor/FooterCMP.h"
#include "Editor/HeaderCMP.h"
#include "Editor/MeterCMP.h"

namespace OVM
{
using namespace Test;

/** The bounds in the editor of every component of that class. */
template <typename T>
static juce::String placesOf (const Desk& desk)
{
    juce::StringArray places;

    // Converting to the editor's coordinates makes the result independent of how deeply a
    // component is nested. The order is the one in which findAll returns them.
    for (auto* component : findAll<T> (*desk.editor))
        places.add (desk.editor->getLocalArea (component, component->getLocalBounds()).toString());

    return places.joinIntoString (", ");
}

constexpr auto placesOfImages = "126 24 17 17, 84 300 210 29, 28 102 38 38, 21 204 54 63";

// The result wraps the node inside the given tree, so a test can write through it and also read
// back what a click stored.
static SoundGoalModuleDVT goalOf (const juce::ValueTree& instanceNode, SoundGoalType::Type type)
{
    for (const auto& node : SoundGoalsDVT (InstanceDVT (instanceNode).getSoundGoals()).getActiveModules())
        if (SoundGoalModuleDVT (node).type.get().value == type)
            return SoundGoalModuleDVT (node);

    throw std::logic_error ("The instance has no such goal");
}

TEST (Editor, LaysItsPanelsOut)
{
    const Desk desk;

    // A gap of 4 pixels runs round and between the panels: the header ends at 4 + 58 = 62, the
    // meters run from 66 to 290 and the footer from 294 to 335, out of 339.
    EXPECT_EQ (desk.editor->getLocalBounds(), juce::Rectangle (450, 339));
    EXPECT_EQ (placesOf<HeaderCMP> (desk), "4 4 442 58");
    EXPECT_EQ (placesOf<FooterCMP> (desk), "4 294 442 41");
    EXPECT_EQ (placesOf<MeterCMP> (desk), "4 66 10 224, 436 66 10 224");
    EXPECT_EQ (placesOf<ExplanationCMP> (desk), "18 180 414 110");
    EXPECT_EQ (placesOf<TechnicalPresetCMP> (desk), "80 70 348 49, 80 123 348 49");
    EXPECT_EQ (placesOf<juce::DrawableImage> (desk), placesOfImages);
    // Both rows span 84 to 424: 168 + 4 + 168 and 111 + 4 + 110 + 4 + 111 are both 340, which is
    // why the middle button of three is a pixel narrower.
    EXPECT_EQ (placesOf<juce::TextButton> (desk),
               "84 97 168 18, 256 97 168 18, 84 150 111 18, 199 150 110 18, 313 150 111 18");
    EXPECT_EQ (desk.find ("v1.1.1 - Dorvane")->getBounds(), juce::Rectangle (0, 21, 422, 20));
}

TEST (Editor, AGoalsTitleIsNotCutOffByItsNarrowLabel)
{
    const Desk desk;
    const auto& label = dynamic_cast<juce::Label&> (*desk.find ("AUTO-VOLUME"));
    const auto room = label.getLocalBounds().toFloat();

    juce::GlyphArrangement text;
    text.addFittedText (label.getFont(), label.getText(), 0, 0, room.getWidth(), room.getHeight(),
                        label.getJustificationType(), 1);
    juce::Path letters;
    text.createPath (letters);

    // Fitting may squeeze or shorten a text, so staying inside the label is not enough: the
    // outlines must also keep their expected height and width.
    EXPECT_TRUE (room.expanded (0.25f).contains (letters.getBounds())) << letters.getBounds().toString();
    EXPECT_NEAR (letters.getBounds().getHeight(), 7.5f, 0.5f);
    EXPECT_NEAR (letters.getBounds().getWidth(), 90.0f, 6.0f);
}

TEST (Editor, ShowsTheGoalsOfItsSourceType)
{
    const std::tuple<SourceType::Type, std::vector<const char*>, const char*> cases[] = {
        { SourceType::Voice,
          { "VOICE", "AUTO-VOLUME", "COMPRESSION" },
          "Constant Source, [Varying Source(s)], Natural, [General], Max" },
        { SourceType::Music,
          { "MUSIC", "TARGET VOLUME", "AUTO-DUCKING" },
          "I, II, III, [IIII], IIIII, Off, Subtle, [Medium], Contrasting" },
        { SourceType::Master,
          { "MASTER", "EXPORT TARGET", "COMPRESSION" },
          "[General], Boost, Max, [Online], Broadcast, Archive" },
        { SourceType::SoundFX,
          { "SOUNDFX", "TARGET VOLUME", "AUTO-DUCKING" },
          "|, ||, |||, [||||], |||||, Off, Subtle, Obvious, [Off]" },
    };

    for (const auto& [type, titles, buttons] : cases)
    {
        const Desk desk (type);
        EXPECT_EQ (describeButtons (*desk.editor), buttons);

        for (const auto* title : titles)
            EXPECT_NE (desk.find (title), nullptr) << title;
    }

    // Each pass opens one editor, so four cases make four, provided that the counter starts this
    // test at zero.
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("openeditor", 0), 4);
}

TEST (Editor, AClickStoresThePresetAndCountsAsOneChange)
{
    const Desk desk;
    auto compression = goalOf (desk.instance.getRawTree(), SoundGoalType::Dynamics);

    // The second click lands on the preset that is already chosen and must leave the counter at 1.
    for (const auto repeat : { false, true })
    {
        click (desk.find ("Natural"));
        EXPECT_EQ (compression.presetIndex.get(), 1);
        EXPECT_EQ (describeButtons (*desk.editor), "Constant Source, [Varying Source(s)], [Natural], General, Max");
        EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("settingschange", 0), 1) << repeat;
    }

    // No button stands for index 99. The click must still store 3 for "Max", and this direct write
    // and the click together raise the counter by one.
    compression.presetIndex = 99;
    click (desk.find ("Max"));
    EXPECT_EQ (compression.presetIndex.get(), 3);
    EXPECT_TRUE (describeButtons (*desk.editor).endsWith ("Natural, General, [Max]"));
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("settingschange", 0), 2);
}

TEST (Editor, FollowsAStateThatAHostThreadRestores)
{
    Desk desk;
    // Holding the old panel keeps it alive after the ID changes, so finding just panel 42 below
    // proves that the editor let go of it.
    const auto oldPanel = ExplanationCMP::get (desk.instance.id);

    auto state = desk.instance.getRawTree().createCopy();
    InstanceDVT (state).id = 42;
    InstanceDVT (state).version = "1.0.3";
    // Preset indices count from 1, so this selects "Constant Source".
    goalOf (state, SoundGoalType::Leveling).presetIndex = 1;
    goalOf (state, SoundGoalType::Dynamics).bypass = true;

    onHostThread (
        [&]
        {
            // A thread other than the message thread must hold this lock while it changes what
            // components listen to.
            const juce::MessageManagerLock lock;
            desk.restore ([&] (auto& restored) { restored = state; });
        });

    EXPECT_TRUE (comesToShow (*desk.editor, "v1.0.3 - Dorvane"));
    EXPECT_EQ (describeButtons (*desk.editor), "[Constant Source], Varying Source(s), Natural, [General], Max");
    EXPECT_NEAR (desk.find ("COMPRESSION")->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (findAll<ExplanationCMP> (*desk.editor), std::vector { ExplanationCMP::get (42).get() });
    EXPECT_EQ (placesOf<juce::DrawableImage> (desk), placesOfImages);
}

TEST (Editor, OutlivesItsProcessor)
{
    Desk desk;
    hover (desk.find ("Max"));
    // A weak pointer, because a shared one would itself keep the panel alive and defeat the check
    // below.
    const std::weak_ptr panel = ExplanationCMP::get (desk.instance.id);

    desk.processor.reset();
    // Resizing and clicking after the processor is gone must not reach for state that went with
    // it.
    desk.editor->setSize (100, 100);
    click (desk.editor.get());

    EXPECT_EQ (desk.editor->getNumChildComponents(), 0);
    EXPECT_TRUE (panel.expired());
    EXPECT_EQ (GlobalData::getIfExists(), nullptr);
}
} // namespace OVM
