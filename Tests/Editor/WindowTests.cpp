/*
 * Tests the windows outside the editor: the floating status window, the settings window, and the
 * notice of a new version with its question box. They belong to the whole process and not to one
 * editor, so several tests end by checking that nothing stays on the desktop once the last
 * instance is gone. Clicks and state changes arrive as posted messages, which have to be delivered
 * before a result can be read. The export tests drive the play state from the test or from a
 * hosted processor on another thread, and then read the status text.
 */
#include "Core/BuildSettings.h"
#include "Core/Clock.h"
#include "Core/OrvoDefines.h"
#include "Editor/Desk.h"
#include "Editor/SettingsWindow.h"
#include "Online/OnlineSupport.h"
#include "State/AudioEffectDVT.h"
#include "Support/HostedProcessor.h"

namespace OVM
{
using namespace Test;

/** For the status window, which hides from the mouse while another test's window has the keyboard. */
static void press (const juce::String& buttonText)
{
    // The cast of a null pointer is null too, so the assertion covers both a missing text and one
    // that is not on a button.
    auto* button = dynamic_cast<juce::Button*> (findText (statusWindow(), buttonText));
    ASSERT_NE (button, nullptr) << buttonText;
    button->triggerClick();
    // triggerClick merely posts the click; this carries it out before the caller goes on.
    deliverPostedMessages();
}

static void storePosition (juce::Point<int> position)
{
    PrefsStatsPropertiesFile::set ("headvantry_pos_x", position.x);
    PrefsStatsPropertiesFile::set ("headvantry_pos_y", position.y);
}

TEST (StatusWindow, OpensAtItsStoredPlaceOnlyIfThatIsOnTheScreen)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The window is 300 by 60, so this is the last place where it fits entirely. On an area of
    // 1920 by 1080 from the origin that is 1620, 1020, and one pixel further right already falls
    // back to the standard place.
    const auto standard = screen.getPosition().translated (50, 50),
               last = screen.getBottomRight().translated (-300, -60);

    const std::pair<juce::Point<int>, juce::Point<int>> cases[] = { { last, last },
                                                                    { last.translated (1, 0), standard },
                                                                    { { -10, 100 }, standard },
                                                                    { { 100, -654321 }, standard },
                                                                    { { INT_MAX, 100 }, standard } };

    for (const auto& [stored, expected] : cases)
    {
        storePosition (stored);
        EXPECT_EQ (FloatingHeadWindow().getBounds(), juce::Rectangle (300, 60) + expected) << stored.toString();
        // The place that was really used is stored, replacing one that was off the screen.
        EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("headvantry_pos_x", 0), expected.x);
    }
}

TEST (StatusWindow, WithoutADisplayNothingOpensAndItsPlaceIsKept)
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    displays.displays.clear();
    storePosition ({ 400, 300 });

    {
        // The processor goes at the end of this block, so the check after it also covers what
        // closing down might store.
        const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter (SourceType::Voice, false));
        SettingsWindow::show();
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("headvantry_pos_x", 0), 400);
}

TEST (StatusWindow, ComesBackForAnIncompleteExportUnlessClosedAfterIt)
{
    Clock::ScopedOverride clock (1'700'000'000'000);
    Desk desk;
    auto effect = desk.instance.getEffects().getChild (0);

    const auto exportProject = [&] (bool withUpdate)
    {
        // Moving the clock on gives each export times of its own.
        clock.advance (1000);
        // The lambda runs on the message thread and on a host thread. The former gets this lock at
        // once, the latter has to wait for it.
        const juce::MessageManagerLock lock;
        desk.instance.playState = InstancePlayState::ProcessNonRealTime;

        // The update falls between the start and the end of the export, which is what makes it
        // incomplete.
        if (withUpdate)
            effect.setProperty (DVT::AudioEffect::LastAudibleUpdate, Clock::now(), nullptr);

        desk.instance.playState = InstancePlayState::Release;
    };

    EXPECT_TRUE (statusWindow().isOnDesktop());
    press ("X");
    exportProject (false);
    // The text is kept up to date even while the window is closed.
    ASSERT_TRUE (comesToShow (statusWindow(), "Export successful.\nThanks for using Orvomix!"));
    EXPECT_FALSE (statusWindow().isOnDesktop());

    onHostThread ([&] { exportProject (true); });
    ASSERT_TRUE (comesToShow (statusWindow(), "Export has incomplete Analysis.\nAnalysis is updated accordingly."));
    // The pixel at the left edge, half way down, belongs to the frame that carries the status
    // colour.
    EXPECT_EQ (pixelOf (statusWindow(), 0, 30), OrvoLookAndFeel::MeterColorHigh);
    EXPECT_TRUE (statusWindow().isOnDesktop());

    press ("X");
    // Evaluating the same export again must not undo the user's closing of the window.
    statusWindow().content.updateInfoLabel();
    EXPECT_FALSE (statusWindow().isOnDesktop());

    click (desk.find ("I'm all ears!"));
    EXPECT_TRUE (statusWindow().isOnDesktop());
}

TEST (StatusWindow, SeesAnIncompleteExportThatWasOverBeforeTheMessageThreadHeardOfIt)
{
    HostedProcessor voice (SourceType::Voice), bystander (SourceType::SoundFX);

    for (auto* host : { &voice, &bystander })
    {
        host->prepare (true);
        // Joining at once keeps the message thread busy here, so it dispatches nothing while the
        // blocks are played. The voice gets a signal and the bystander silence.
        std::thread ([&] { host->play (400, 512, host == &voice ? 0.01f : 0.0f); }).join();
    }

    // Both exports end before the first message is delivered, so the window learns of start,
    // update and end together.
    for (auto* host : { &voice, &bystander })
        host->prepare (false);

    deliverPostedMessages();
    EXPECT_NE (findText (statusWindow(), "Export has incomplete Analysis.\nAnalysis is updated accordingly."), nullptr);
}

TEST (StatusWindow, SeesAnIncompleteExportWhoseAnalysisReachesTheTreeOnlyAfterPlayHasResumed)
{
    HostedProcessor voice (SourceType::Voice);
    voice.prepare (true);
    std::thread ([&] { voice.play (400, 512, 0.01f); }).join();

    // The host comes back on a thread of its own, and goes on sending blocks while it holds the message thread.
    std::async (std::launch::async,
                [&]
                {
                    // The blocks after the export are silent and the transport is stopped, so it
                    // is the export's signal that the analysis has to report. The wait below
                    // blocks the message thread until they have been sent.
                    voice.prepare (false);
                    voice.playing = false;
                    voice.play (10, 512, 0.0f);
                })
        .wait();

    // Unlike in the test before, the outcome needs several messages, so this waits for the play
    // state to arrive in the tree.
    EXPECT_TRUE (waitUntil ([&] { return voice.getPlayState() == InstancePlayState::ProcessRealTime; }));
    EXPECT_NE (findText (statusWindow(), "Export has incomplete Analysis.\nAnalysis is updated accordingly."), nullptr);
}

TEST (StatusWindow, StopsSayingUpdatingSoonAfterAnUpdateThatFollowsAStampFromAClockAhead)
{
    Clock::ScopedOverride clock (1'700'000'000'000);
    Desk desk;
    // The index relies on the order of the active effects, so the type is checked before the
    // effect is used.
    AudioEffectDVT gain (EffectsDVT (desk.instance.getEffects()).getActiveAudioEffects()[1]);
    ASSERT_EQ (gain.type.get().value, AudioEffectType::Gain);

    gain.lastAudibleUpdate = Clock::now() + 3'600'000; // restored from a project saved an hour ahead
    ASSERT_NE (findText (statusWindow(), "Updating Analysis ..."), nullptr);

    // The new update must replace the stamp that lies ahead. If the later time won, the text would
    // say "Updating" for another hour. The 3000 ms that follow are past the 2.5 s for which an
    // update counts as current.
    gain.updateBreakPoints ({ { 0, 0.1 } });
    clock.advance (3000);
    statusWindow().content.updateInfoLabel();
    EXPECT_NE (findText (statusWindow(), "Updated Analysis <1 min ago."), nullptr);
}

TEST (SettingsWindow, StoresTheLookAhead)
{
    SettingsWindow::show();
    auto& content = *findWindows<SettingsWindow>().at (0)->getContentComponent();
    EXPECT_EQ (describeButtons (content), "0, 1, 2, [3], 4, 5, 6");

    // The second click on "5" must leave it chosen and not switch it off. The clicks are queued
    // and carried out in order below.
    for (const auto* text : { "0", "5", "5" })
        dynamic_cast<juce::Button&> (*findText (content, text)).triggerClick();

    deliverPostedMessages();
    EXPECT_EQ (describeButtons (content), "0, 1, 2, 3, 4, [5], 6");
    // The setting is stored by name, not as the number on the button.
    EXPECT_EQ (PrefsStatsPropertiesFile::get (OrvoDefines::LatencySettingKey), "LatencySetting.TwoToThe15");
}

TEST (SettingsWindow, ExistsOnceAndGoesWithItsButtonOrTheLastInstance)
{
    // An optional lets the test end the last instance before its own scope ends.
    std::optional<Desk> desk (std::in_place);

    click (desk->find ("v1.1.1 - Dorvane"));
    ASSERT_EQ (findWindows<SettingsWindow>().size(), 1u);
    // The second way to the settings must find the open window instead of creating another.
    press ("?");
    ASSERT_EQ (findWindows<SettingsWindow>().size(), 1u);

    findWindows<SettingsWindow>()[0]->getCloseButton()->triggerClick();
    deliverPostedMessages();
    EXPECT_TRUE (findWindows<SettingsWindow>().empty());

    press ("?");
    EXPECT_EQ (findWindows<SettingsWindow>().size(), 1u);
    // The settings window is still open here, and has to close along with the status window.
    desk.reset();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

//==============================================================================
TEST (VersionNotice, AppearsInTheFooterAndTheStatusWindow)
{
    // Declared before the desk, so it is ready to answer when the desk opens and is still there
    // when the desk closes.
    const UpdateServer server ({ UpdateServer::announce ("major='1' minor='2'") });
    const Desk desk;
    // The answer has not been handled yet, so the plain version number must still be shown.
    EXPECT_EQ (desk.find ("(!)"), nullptr);
    EXPECT_EQ (findText (statusWindow(), "UPDATE AVAILABLE"), nullptr);
    EXPECT_NE (findText (statusWindow(), "v1.1.1"), nullptr);

    ASSERT_TRUE (comesToShow (statusWindow(), "UPDATE AVAILABLE"));
    EXPECT_EQ (findText (statusWindow(), "v1.1.1"), nullptr);

    hover (desk.find ("(!)"));
    // The announcement has no third number, which is read as 0.
    EXPECT_TRUE (comesToShow (*desk.editor, "New version: 1.2.0"));
}

// Hands the result straight to the checker, so no server is needed. The last field holds the notes
// that the question box quotes.
static void announceVersion()
{
    VersionChecker::getInstance()->updatePropertiesFromResult ({ 1, 2, 0, "", "Louder." });
}

#if JUCE_LINUX
TEST (VersionNotice, OpensTheDownloadPageOnlyAfterOK)
{
    announceVersion();
    const Desk desk;
    // The setter puts the previous address back at the end of the test.
    const juce::ScopedValueSetter server (BuildSettings::servers().updateAddress, juce::String ("http://127.0.0.1:1"));

    // Stands in for the browser.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The script appends its argument to a file, so each opened page leaves a line of its own.
    home.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\necho \"$1\" >>\"$HOME/opened\"\n", false, false, "\n");
    home.getChildFile ("xdg-open").setExecutePermission (true);
    // Putting the directory first in PATH makes the lookup find this script before the system's
    // program.
    setenv ("PATH", (home.getFullPathName() + ":" + juce::String (getenv ("PATH"))).toRawUTF8(), 1);

    for (const auto* answer : { "Cancel", "OK" })
    {
        press ("UPDATE AVAILABLE");
        auto& box = *findWindows<juce::AlertWindow>().at (0);
        EXPECT_EQ (box.getName(), "Download 1.2.0?");
        EXPECT_TRUE (box.getDescription().endsWith ("Notes:\nLouder.")) << box.getDescription();

        box.triggerButtonClick (answer);
        // The box closes with a later message. After that the reference to it must not be used.
        ASSERT_TRUE (waitUntil ([] { return findWindows<juce::AlertWindow>().empty(); }));
    }

    const auto opened = [&] { return home.getChildFile ("opened").loadFileAsString(); };
    ASSERT_TRUE (waitUntil ([&] { return opened().isNotEmpty(); }));
    // Exactly one line proves that "OK" opened the page and "Cancel" did not.
    EXPECT_EQ (opened(), "http://127.0.0.1:1/versions/latest/\n");
}
#endif

TEST (VersionNotice, TheQuestionGoesWithWhatAskedIt)
{
    announceVersion();
    std::optional<Desk> desk (std::in_place);

    click (desk->find ("(!)"));
    EXPECT_EQ (findWindows<juce::AlertWindow>().size(), 1u);
    // The editor asked this question, so closing it takes the box along at once, without further
    // messages.
    desk->closeEditor();
    EXPECT_TRUE (findWindows<juce::AlertWindow>().empty());

    press ("UPDATE AVAILABLE");
    // Here the status window asked, and it goes with the last instance.
    desk.reset();
    deliverPostedMessages();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    // A box left behind as modal would go on blocking input to other components.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
} // namespace OVM
