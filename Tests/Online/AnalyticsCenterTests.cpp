/*
 * Checks which analytics events the program produces and, with a Collector in place of the real
 * server, the exact lines that reach it. Events start in AnalyticsCenter, from a new instance, an
 * achievement or a move of the keyboard focus; achievement counts are kept in the preferences.
 * Tests that need no server read the events from RecordedEvents, whose take() also empties it, so
 * each check sees just what came since the last one. What could not be sent passes through the
 * backlog file to the next run.
 */
#include "Online/AnalyticsCenter.h"

#include "Core/Host.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Editor/Desk.h"
#include "Online/OnlineSupport.h"
#include "Support/OwnScreen.h"
#include "Support/RecordedEvents.h"

namespace OVM
{
using namespace Test;
using Analytics::AchievementIDs::openeditor;

TEST (AnalyticsCenter, AFirstRunSendsExactlyTheseLines)
{
    // The host and the collector must be in place before the processor is created, as that is what
    // makes the events. The ampersand and the spaces in the path show the escaping.
    const juce::ScopedValueSetter host (Host::current(), Host { "/Apps/Cut & Paste.app/Contents/MacOS/Cutter", 0, "" });
    const Collector collector;
    const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter (SourceType::Voice, false));

    const auto system = juce::SystemStats::getOperatingSystemName().replace (" ", "%20");
    const auto user = PrefsStatsPropertiesFile::get (Analytics::KeyIDs::uuid);
    // The first seven lines belong to the start of the service and the last two to the new
    // instance. Only the first line carries sc=start, which opens the session.
    juce::StringArray expected {
        "sc=start&t=event&ec=session&ea=start",
        "t=event&ec=host&ea=hostos&el=" + system.upToFirstOccurrenceOf ("%20", false, false),
        "t=event&ec=host&ea=hostosdetails&el=" + system,
        "t=event&ec=host&ea=hostname&el=Cutter",
        "t=event&ec=host&ea=hostnamedetails&el=Cut%20%26%20Paste.app",
        "t=event&ec=host&ea=hostdescription&el=Cutter%20(Cut%20%26%20Paste.app)%20for%20" + system,
        "t=screenview&cd=external",
        "t=event&ec=instantiation&ea=instantiatevoice",
        "t=event&ec=achievement&ea=1_instantiation",
    };

    for (auto& line : expected)
        line = "v=1&aip=1&ds=app&tid=UA-12345678-9&" + line + "&cid=" + user + "&an=Orvomix&av=1.1.1";

    // With an empty ID the expected lines would have an empty cid too, and the comparison below
    // could not tell.
    EXPECT_EQ (user.length(), 32);
    EXPECT_EQ (collector.waitForLines (expected.size()).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST (AnalyticsCenter, ARunThatCouldNotSendGoesOutFirstInTheNextAndEndsItsSession)
{
    {
        // Every attempt of this run is refused, so the shutdown has to leave its events in the
        // backlog. The collector must be gone before the next one takes over the address.
        const Collector failing ({ Collector::answer (503) });
        AnalyticsCenter::getInstance();
        shutDownServices();
    }

    const Collector collector;
    AnalyticsCenter::getInstance();
    // Seven lines of the failed run, one that ends its session, and seven of the new run. No
    // processor is created here, so there are no lines about instances.
    const auto lines = collector.waitForLines (15);

    EXPECT_TRUE (lines[0].contains ("&sc=start&")) << lines[0];
    // The replacement changes both sc=start and ea=start, so the end is the start event with these
    // two words swapped, user and version included.
    EXPECT_EQ (lines[7], lines[0].replace ("=start", "=end"));

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (lines[i], lines[i + 8]);

    EXPECT_FALSE (getBacklogFile().exists());
}

TEST (AnalyticsCenter, WithoutACollectorItOnlyCounts)
{
    // No address is set up here, so no destination is registered and nothing is left to save, yet
    // the achievement is still counted in the preferences.
    AnalyticsCenter::getInstance()->logAchievementAction (openeditor);
    EXPECT_TRUE (juce::Analytics::getInstance()->getDestinations().isEmpty());

    shutDownServices();
    EXPECT_FALSE (getBacklogFile().exists());
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt (openeditor, 0), 1);
}

TEST (AnalyticsCenter, NamesTheHostWithoutItsPath)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // The name in brackets is that of the folder three levels above the program file: bin, Cutter,
    // Video in the first case. It stays empty where that folder is the user's home, whose name
    // would identify them, or where the path is too short. A description of "Unknown" gives way to
    // the file name.
    for (const auto& [host, description] : {
             std::pair { Host { "C:\\Users\\Ann\\Video\\Cutter\\bin\\cut.exe", 0, "Unknown" }, "cut.exe (Video)" },
             { Host { "/opt/Suite/Cutter/bin/cut", Host::kestraneHalvern, "Known" }, "Known (Suite)" },
             { Host { home.getChildFile ("opt/Cutter/cut").getFullPathName(), 0, "Unknown" }, "cut ()" },
             { Host { "/bin/cut", 0, "Unknown" }, "cut ()" },
         })
    {
        const juce::ScopedValueSetter pretended (Host::current(), host);
        RecordedEvents events;
        AnalyticsCenter::getInstance()->logHostDescription();

        // The description comes fifth, after the system, its details, the host's name and that
        // name's details.
        EXPECT_EQ (events.take().at (4), "host hostdescription " + std::string (description) + " for "
                                             + juce::SystemStats::getOperatingSystemName().toStdString());
    }
}

TEST (AnalyticsCenter, ReportsOnlyMilestones)
{
    RecordedEvents events;

    // Reported are the counts 1, 10 and so on by powers of ten up to a million. The row for 19
    // shows that 20, a mere multiple of ten, is none, and the last row that ten million is past
    // the end. The count in the preferences goes up in every case.
    for (const auto& [before, reported] : std::vector<std::pair<int, EventTexts>> {
             { 0, { "achievement 1_openeditor" } },
             { 1, {} },
             { 9, { "achievement 10_openeditor" } },
             { 10, {} },
             { 19, {} },
             { 999'999, { "achievement 1000000_openeditor" } },
             { 9'999'999, {} },
         })
    {
        PrefsStatsPropertiesFile::set (openeditor, before);
        AnalyticsCenter::getInstance()->logAchievementAction (openeditor);

        EXPECT_EQ (events.take(), reported) << before;
        EXPECT_EQ (PrefsStatsPropertiesFile::getInt (openeditor, 0), before + 1);
    }
}

TEST (AnalyticsCenter, HearsOfEachNewInstanceAndItsKind)
{
    RecordedEvents events;

    for (const auto kind : { SourceType::Music, SourceType::Master, SourceType::SoundFX, SourceType::Voice })
        delete createPluginFilter (kind, false);

    auto heard = events.take();
    std::erase_if (heard, [] (const auto& text) { return text.find ("instantiat") == text.npos; }); // screen views

    // Only the first of the four instances reaches a milestone, so the achievement appears once,
    // right after that instance.
    EXPECT_EQ (heard, (EventTexts { "instantiation instantiatemusic", "achievement 1_instantiation",
                                    "instantiation instantiatemaster", "instantiation instantiatesoundfx",
                                    "instantiation instantiatevoice" }));
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("instantiation", 0), 4);
}

/** False when the component never gets it. */
static bool giveFocusTo (juce::Component& component)
{
    // Components refuse the keyboard unless told otherwise.
    component.setWantsKeyboardFocus (true);

    // Asks again on each try, since a window that is not yet active on the screen cannot pass the
    // focus on. Focus in a child does not count.
    const auto hasIt = waitUntil (
        [&]
        {
            component.grabKeyboardFocus();
            return component.hasKeyboardFocus (false);
        });

    // Focus changes are reported through posted messages; without this, a caller could read the
    // events before they exist.
    deliverPostedMessages();
    return hasIt;
}

TEST (RealFocus, EachMoveToAnotherNamedComponentIsOneScreenView)
{
    const Desk desk;
    juce::Component named ("Mixer"), first, second, nameless;
    desk.editor->addAndMakeVisible (named);
    desk.editor->addAndMakeVisible (nameless);
    named.addAndMakeVisible (first);
    named.addAndMakeVisible (second);
    // Starts from a known focus, so that the first move below is a change and nothing from opening
    // the editor is recorded.
    ASSERT_TRUE (giveFocusTo (nameless));

    RecordedEvents events;

    // Neither first nor second has a name, so both count as the parent "Mixer", and the move
    // between them adds nothing. The nameless one is reported as "unset", and the loss of all
    // focus as "external".
    for (auto* component : { &first, &second, &nameless })
        ASSERT_TRUE (giveFocusTo (*component));

    juce::Component::unfocusAllComponents();
    deliverPostedMessages();
    EXPECT_EQ (events.take(), (EventTexts { "Mixer", "unset", "external" }));
}

#if JUCE_LINUX
/** With the real mouse, as the framework then gives the keyboard to one of the window's buttons. */
TEST (RealFocus, AClickOnTheStatusWindowIsAScreenViewOfThatWindow)
{
    const OwnScreen screen;
    const Desk desk;
    desk.editor->toFront (true); // the host is the program in front, so the status window shows
    const auto& window = statusWindow();
    ASSERT_TRUE (waitUntil ([&] { return window.isShowing(); }));
    const auto position = screen.locate (window);
    // A window can count as showing before its pixels are on the screen, and a click would then
    // miss it. Its painted background is the proof.
    ASSERT_TRUE (screen.comesToShow ({ position.x + 2, position.y + 30, 1, 1 }, OrvoLookAndFeel::BackgroundColor));

    RecordedEvents events;
    screen.click (position + juce::Point (100, 35)); // on the status text, which is there to drag the window by
    // The focus goes to a button inside the window, so children have to count here.
    ASSERT_TRUE (waitUntil ([&] { return window.hasKeyboardFocus (true); }));
    deliverPostedMessages();

    EXPECT_EQ (events.take(), (EventTexts { "Head Vantry" }));
}
#endif
} // namespace OVM
