// The built plug-in's windows under a window manager, worked with a real mouse and judged by the screen's pixels.

#include "Editor/OrvoLookAndFeel.h"
#include "EndToEnd/Command.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/Signals.h"
#include "Lab/EditorWindow.h"
#include "Lab/Loudness.h"
#include "Support/OwnScreen.h"
#include "Support/Waiting.h"

#if JUCE_LINUX
namespace OVM::Test
{
namespace
{
    using Look = OrvoLookAndFeel;
    using Point = juce::Point<int>;
    using Area = juce::Rectangle<int>;

    constexpr int projectRate = 48000;

    // In the editor.
    constexpr Point header { 30, 30 }, assistant { 48, 240 }, lastPreset { 370, 159 };
    const Area explanationTitle { 89, 194, 330, 24 }, inputMeter { 4, 66, 10, 224 };

    // In the status window, which opens at the first of these.
    constexpr Point statusHome { 50, 50 }, statusText { 100, 35 }, helpButton { 281, 7 }, closeButton { 292, 7 };
    const Area statusMargin { 2, 30, 1, 1 }, statusFrame { 0, 30, 1, 1 };

    struct Windows : OwnScreen, EachFormat
    {
        Windows() { openProject(); }

        /** With the master's editor as the active window, and the status window at that place. */
        void openProject (Point statusPosition = statusHome)
        {
            project.emplace (module);
            const auto& window = project->master->openEditor ({ 700, 100 });

            EXPECT_TRUE (comesToShow (statusMargin + statusPosition, Look::BackgroundColor));

            // The window manager may still be moving the window to make room for its frame.
            EXPECT_TRUE (waitUntil (
                [&]
                {
                    editor = locate (window);
                    return countPixels (Area (3, 3, 2, 2) + editor, Look::BackgroundColor) == 3;
                }));
        }

        bool statusWindowVanishes() const { return comesToShow (statusMargin + statusHome, juce::Colours::black); }
        bool statusWindowAppears() const { return comesToShow (statusMargin + statusHome, Look::BackgroundColor); }

        std::optional<Lab::Project> project;
        Point editor;
    };
} // namespace

TEST_P (Windows, HoveringExplainsAndAClickOnAPresetChangesTheAudio)
{
    // The editor that is opened last must not keep the mouse from the other.
    project->addTrack (SourceType::Voice, noise (1, 5 * projectRate, -30)).openEditor ({ 50, 600 });
    const auto exportLoudness = [&]
    { return Lab::measureLoudness (project->exportUntilSettled().value().mix, projectRate); };
    const auto online = exportLoudness();

    EXPECT_EQ (countPixels (explanationTitle + editor, Look::TextColor), 0);
    moveMouse (editor + lastPreset);
    EXPECT_TRUE (comesToShow (explanationTitle + editor, Look::TextColor));

    for (const auto point : { header, lastPreset })
    {
        const int hintsBefore = project->master->parameterHints;
        click (editor + point);
        EXPECT_TRUE (waitUntil ([&] { return project->master->parameterHints > hintsBefore; }));
    }

    ASSERT_TRUE (comesToShow (Area (40, 4) + editor + lastPreset, Look (SourceType::Master).accentColor));
    const auto archive = exportLoudness();
    EXPECT_LT (archive, online - 2.0);
}

/** Some hosts give a track no block while the transport stands still, when the user edits. */
TEST_P (Windows, AClickOnAPresetReachesAHostThatHasNeverHadItProcess)
{
    const int hintsBefore = project->master->parameterHints;
    click (editor + lastPreset);
    ASSERT_TRUE (comesToShow (Area (40, 4) + editor + lastPreset, Look (SourceType::Master).accentColor));
    EXPECT_TRUE (waitUntil ([&] { return project->master->parameterHints > hintsBefore; }));
}

TEST_P (Windows, TheStatusWindowClosesComesBackAndStaysWithItsHost)
{
    click (statusHome + closeButton);
    EXPECT_TRUE (statusWindowVanishes());

    click (editor + assistant);
    EXPECT_TRUE (statusWindowAppears());

    openForeignWindow();
    EXPECT_TRUE (statusWindowVanishes());

    click (editor + Point (100, -8)); // the title bar, so that no window of the plug-in's own gets the keyboard
    EXPECT_TRUE (statusWindowAppears());
}

TEST_P (Windows, TheStatusWindowOpensWhereItWasDraggedTo)
{
    constexpr Point destination (150, 600);

    moveMouse (statusHome + statusText);
    xdotool ("mousedown 1");
    moveMouse (destination + statusText);
    ASSERT_TRUE (comesToShow (statusMargin + destination, Look::BackgroundColor));
    xdotool ("mouseup 1");

    project.reset();
    ASSERT_TRUE (comesToShow (statusMargin + destination, juce::Colours::black));
    openProject (destination);
}

TEST_P (Windows, TheLookAheadOfTheSettingsAppliesToTheNextInstance)
{
    const auto& before = project->addTrack (SourceType::Music, Lab::silence (2, 1));
    const auto latencyBefore = before.getLatency();

    click (statusHome + helpButton);

    const Area firstButton (520, 520, 45, 22), settings (390, 450, 500, 130);
    ASSERT_TRUE (comesToShow (settings, Look (SourceType::Master).accentColor));
    click (firstButton.getCentre());
    ASSERT_TRUE (comesToShow (firstButton, Look (SourceType::Master).accentColor));

    EXPECT_EQ (project->addTrack (SourceType::Music, Lab::silence (2, 1)).getLatency(), latencyBefore - 8192);
    EXPECT_EQ (before.getLatency(), latencyBefore);
}

TEST_P (Windows, TheStatusTellsAFirstExportFromASettledOne)
{
    for (const auto kind : { SourceType::Voice, SourceType::Voice, SourceType::Music, SourceType::SoundFX })
        project->addTrack (kind, noise (1, 8 * projectRate, -30));

    // The frame has these colours with "Export has incomplete Analysis." and "Export successful." only.
    project->exportOffline();
    EXPECT_TRUE (comesToShow (statusFrame + statusHome, Look::MeterColorHigh));

    ASSERT_TRUE (project->exportUntilSettled());
    EXPECT_TRUE (comesToShow (statusFrame + statusHome, Look::MeterColorLow));
}

OVM_IN_EACH_FORMAT (Windows);

TEST (OrvoLabShow, PlaysWithMovingMetersUntilAnEditorIsClosed)
{
    const OwnScreen screen;
    const juce::TemporaryFile voice (".wav");
    Lab::writeWav (voice.getFile(), noise (1, projectRate, -20), projectRate);

    juce::ChildProcess lab;
    ASSERT_TRUE (
        lab.start ({ getOrvoLab().getFullPathName(), "--show", "--voice", voice.getFile().getFullPathName() }, 0));

    EXPECT_TRUE (screen.comesToShow (inputMeter.withSize (100, 600), Look::MeterColorLow));
    screen.xdotool ("search --sync --onlyvisible --name Master windowactivate --sync");
    screen.xdotool ("key alt+F4");

    ASSERT_TRUE (lab.waitForProcessToFinish (60'000));
    EXPECT_EQ (lab.getExitCode(), 0u);
}
} // namespace OVM::Test
#endif
