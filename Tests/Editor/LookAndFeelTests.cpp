/*
 * Checks how OrvoLookAndFeel and the meters draw, mostly by rendering a component and reading
 * single pixels. The fonts are compared as short descriptions, and the meter's column as a string
 * of colour changes, so that a failure shows at a glance what differs. The button tests need no
 * editor, while the meter test writes levels into a Desk's state and reads the picture that
 * results.
 */
#include "Editor/Desk.h"
#include "Editor/MeterCMP.h"

namespace OVM
{
using namespace Test;
using Look = OrvoLookAndFeel;

TEST (LookAndFeel, FontsAreRalewayAndAreReleasedWithTheFramework)
{
    const auto typeface = Look::ButtonFont().getTypefacePtr();
    EXPECT_TRUE (typeface->getName().startsWith ("Raleway")) << typeface->getName();
    // Both fonts are SemiBold and must share one typeface object, not just look alike.
    EXPECT_EQ (typeface, Look::ExplanationHeaderFont().getTypefacePtr());

    juce::DeletedAtShutdown::deleteAll();
    // The one remaining reference is the local variable, so whatever the framework's shutdown
    // deletes has given up its own.
    EXPECT_EQ (typeface->getReferenceCount(), 1);
}

/** Such as "Raleway SemiBold 24.00 pt 0.150", with the extra kerning last. Some systems put the style in the name. */
static std::string describe (const juce::Font& font)
{
    const auto& face = *font.getTypefacePtr();
    // Trimming removes the trailing blank when the style is empty because the name already
    // contains it.
    const auto name = (face.getName() + " " + face.getStyle()).trim();
    return (name + " " + juce::String (font.getHeightInPoints(), 2) + " pt "
            + juce::String (font.getExtraKerningFactor(), 3))
        .toStdString();
}

TEST (LookAndFeel, HasItsFacesSizesKerningsAndAccents)
{
    // The first row spells out std::pair, which fixes the type of the list; the others convert to
    // it. The entries are functions, so a font is created when its row is tested.
    for (const auto& [font, expected] : { std::pair { &Look::ModuleHeaderFont, "Raleway Light 10.00 pt 0.100" },
                                          { Look::ButtonFont, "Raleway SemiBold 10.00 pt 0.025" },
                                          { Look::MiniFont, "Raleway Bold 7.00 pt 0.000" },
                                          { Look::ExplanationHeaderFont, "Raleway SemiBold 14.00 pt 0.000" },
                                          { Look::ExplanationBodyFont, "Raleway Light 10.00 pt 0.000" },
                                          { Look::CreditsFont, "Raleway Light 9.00 pt 0.025" },
                                          { Look::VersionUpdateFont, "Raleway Bold 10.00 pt 0.025" },
                                          { Look::HeadVantryFont, "Raleway Regular 9.00 pt 0.000" },
                                          { Look::HeadVantryTitleBarFont, "Raleway Bold 8.00 pt -0.005" } })
        EXPECT_EQ (describe (font()), expected);

    // The title's kerning shrinks as the name grows: 0.200 for the five letters of Voice and
    // Music, 0.150 for six in Master, 0.100 for seven in SoundFX.
    for (const auto& [type, accent, titleKerning] : { std::tuple { SourceType::Voice, 0xff3badff, "0.200" },
                                                      { SourceType::Music, 0xff3dca99, "0.200" },
                                                      { SourceType::Master, 0xffe2c360, "0.150" },
                                                      { SourceType::SoundFX, 0xfff2484b, "0.100" } })
    {
        const Look look (type);
        EXPECT_EQ (look.accentColor.toString().toStdString(), juce::Colour (accent).toString().toStdString()) << type;
        EXPECT_EQ (describe (look.titleFont), "Raleway SemiBold 24.00 pt " + std::string (titleKerning)) << type;
    }
}

TEST (LookAndFeel, ButtonsAreRoundOnlyWhereTheyHaveNoNeighbour)
{
    using B = juce::Button;

    // The square corners, in the order top left, top right, bottom left, bottom right.
    const std::pair<int, const char*> cases[] = { { 0, "...." },
                                                  { B::ConnectedOnRight, ".#.#" },
                                                  { B::ConnectedOnLeft | B::ConnectedOnTop, "#.#." },
                                                  { B::ConnectedOnLeft | B::ConnectedOnRight, "####" },
                                                  { B::ConnectedOnBottom, "..##" } };
    // Declared before the button, so that it outlives the button that refers to it.
    Look look (SourceType::Voice);
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setSize (60, 18);

    for (const auto& [edges, expected] : cases)
    {
        button.setConnectedEdges (edges);
        std::string corners;

        // Rows outside and columns inside give the order used in the table. A rounded corner
        // leaves its outermost pixel nearly transparent, while a square one fills it. With a
        // neighbour on the right, the pixels at x = 59 are filled, which reads ".#.#".
        for (const auto y : { 0, 17 })
            for (const auto x : { 0, 59 })
                corners += pixelOf (button, x, y).getFloatAlpha() > 0.9f ? '#' : '.';

        EXPECT_EQ (corners, expected) << edges;
    }
}

TEST (LookAndFeel, ButtonsShowTheirStateInTheFillAndTheLed)
{
    Look look (SourceType::Music);
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setSize (24, 18); // too narrow for any text

    // Column 20 lies in the plain fill and column 9 in the LED.
    EXPECT_EQ (pixelOf (button, 20, 9), Look::ButtonColorInactive);
    EXPECT_EQ (pixelOf (button, 9, 9), Look::BackgroundColor);

    // No notification is needed, as the test looks at the drawing alone.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixelOf (button, 20, 9), juce::Colour (0xff3dca99));
    EXPECT_EQ (pixelOf (button, 9, 9), juce::Colours::white);

    // The button is still switched on. At this height the LED's column shows the plain accent
    // colour in the bottom row.
    button.setSize (24, 7);
    EXPECT_EQ (pixelOf (button, 9, 6), juce::Colour (0xff3dca99));
}

/** The meter's rows from the top as runs: background, stripe, zero line, or the low, mid or high zone. */
static juce::String describeMeter (MeterCMP& meter)
{
    // A colour that is missing here makes at() throw, so an unexpected shade fails the test.
    const std::map<juce::uint32, char> letters = { { 0xff151b2f, '.' }, { 0xff1e2744, '-' }, { 0xff646e9d, '=' },
                                                   { 0xff319579, 'L' }, { 0xffa49051, 'M' }, { 0xffaf3a43, 'H' } };

    const auto image = meter.createComponentSnapshot (meter.getLocalBounds());
    juce::String runs;

    // A run is written where a row differs from the one above, so row 0 itself is left out. "54=
    // 55. 82M" means the zero line in row 54, background from 55 and the mid zone from 82. Column
    // 5 runs down the middle of the 10 pixel wide meter.
    for (int y = 1; y < image.getHeight(); ++y)
        if (const auto colour = image.getPixelAt (5, y); colour != image.getPixelAt (5, y - 1))
            runs << " " << y << letters.at (colour.getARGB());

    return runs.trim();
}

TEST (Meter, FillsItsZonesUpToTheLevel)
{
    // The stripes and the zero line keep their rows at any of these levels. Silence shows
    // background between them, -6 dB fills up to row 82, and 25 dB fills up to row 1 with the high
    // zone above the zero line.
    const std::pair<float, const char*> cases[] = {
        { -100.0f, "54= 55. 99- 100. 135- 136. 164- 165. 186- 187. 203- 204. 213- 214. 220- 221. 222- 223." },
        { -6.0f, "54= 55. 82M 99- 100L 135- 136L 164- 165L 186- 187L 203- 204L 213- 214L 220- 221L 222- 223." },
        { 25.0f, "1H 54= 55M 99- 100L 135- 136L 164- 165L 186- 187L 203- 204L 213- 214L 220- 221L 222- 223." },
    };

    Desk desk;
    desk.restore ([] (auto&) {}); // replaces the node that the meters listen to
    const auto meters = findAll<MeterCMP> (*desk.editor);
    // Wrapped after the restore, so that the levels are written to the node now in use.
    CurrentDataDVT currentData (desk.instance.getCurrentData());

    for (const auto& [db, runs] : cases)
    {
        currentData.setBlock ({ .inMeterValue = db, .outMeterValue = -6.0f });
        EXPECT_EQ (describeMeter (*meters.at (0)), runs) << db;
        // The output level stays at -6 dB in all three cases, so this meter must not follow the
        // input.
        EXPECT_EQ (describeMeter (*meters.at (1)), cases[1].second);
    }
}
} // namespace OVM
