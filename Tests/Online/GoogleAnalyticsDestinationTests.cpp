/*
 * Checks how unsent events are batched, sent, retried, saved and read again. A destination reads
 * the backlog file when it starts, sends the oldest events first from its own thread, doubles its
 * period after each failure, and on deletion saves whatever was not accepted. The tests therefore
 * write the backlog before they create a destination, and check the file after its scope has
 * ended. The helpers build the same numbered events in three forms: as objects, as lines of a
 * request and as backlog text.
 */
#include "Online/GoogleAnalyticsDestination.h"

#include "Online/AnalyticsFormats.h"
#include "Online/OnlineSupport.h"
#include "Online/UnansweredLookup.h"

namespace OVM
{
using namespace Test;
using namespace std::chrono_literals;
using namespace std::string_literals;
using AnalyticsFormats::Event;

namespace
{
    // The fixed timestamp does not fit a signed 32-bit number, so it appears in the backlog as -2
    // and has to come back as 0xfffffffe.
    Event screenView (const juce::String& name)
    {
        Event event { "screenview", 0, 0xfffffffe, {}, "ann", {} };
        event.parameters.set ("screennamekey", name);
        event.userProperties.set ("appname", "A");
        return event;
    }

    Event screenView (int number)
    {
        return screenView (juce::String (number));
    }

    // Has to agree with screenView(): the same user and application name, and an empty av because
    // the event has no version. The name must be passed in its escaped form.
    juce::String lineOf (const juce::String& escapedName)
    {
        return "v=1&aip=1&ds=app&tid=UA-12345678-9&t=screenview&cd=" + escapedName + "&cid=ann&an=A&av=";
    }

    /** The body that carries the screen views first to last. */
    juce::String batchOf (int first, int last)
    {
        const auto line = lineOf (juce::String (first));
        return first == last ? line : line + "\n" + batchOf (first + 1, last);
    }

    void writeBacklog (const juce::String& text)
    {
        // Creates the folders as well, which may not exist before the first save.
        getBacklogFile().create();
        getBacklogFile().replaceWithText (text);
    }

    void writeBacklogBytes (const std::string& bytes)
    {
        // Raw bytes, since a juce::String ends at a null byte and would not keep invalid UTF-8 as
        // it is.
        getBacklogFile().create();
        getBacklogFile().replaceWithData (bytes.data(), bytes.size());
    }

    juce::String backlogOf (const std::deque<Event>& events)
    {
        // Uses the program's own writer, so comparisons with it prove content and order but not
        // the format; TheBacklogKeepsItsFormat pins that.
        return AnalyticsFormats::appendToBacklog ({}, events).document->toString();
    }

    juce::String backlogOf (int first, int last)
    {
        std::deque<Event> events;

        for (auto number = first; number <= last; ++number)
            events.push_back (screenView (number));

        return backlogOf (events);
    }

    /** As a build that kept every event wrote it, and quicker to make than backlogOf(). */
    juce::String longBacklogOf (int last)
    {
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<events>\r\n";

        for (int number = 1; number <= last; ++number)
            text << "  <google_analytics_event name=\"screenview\" type=\"0\" timestamp=\"-2\" user_id=\"ann\">\r\n"
                 << "    <parameters screennamekey=\"" << number << "\"/>\r\n"
                 << "    <user_properties appname=\"A\"/>\r\n  </google_analytics_event>\r\n";

        text << "</events>\r\n";
        return text.toString();
    }

    /** The events that the log says were dropped, in all, for being too old or for being unreadable. */
    int countDropped (const juce::String& log, const juce::String& reason = " older ones")
    {
        // Adds up all matching lines, as events can be dropped in several steps. "... and dropped
        // 3 older ones" counts as 3, the number after the last "dropped ".
        auto dropped = 0;

        for (const auto& line : juce::StringArray::fromLines (log))
            if (line.endsWith (reason))
                dropped += line.fromLastOccurrenceOf ("dropped ", false, false).getIntValue();

        return dropped;
    }

    constexpr auto largestBacklog = (int) AnalyticsFormats::largestBacklog;
    constexpr auto killed = "!! killing thread by force !!";
} // namespace

TEST (GoogleAnalyticsDestination, SendsTheOldestTwentyAtATime)
{
    const Collector collector;
    writeBacklog (backlogOf (1, 24));
    GoogleAnalyticsDestination destination;
    destination.logEvent (screenView (25));

    // Event 25 may be logged before or after the first request leaves, but the first twenty are
    // the same either way. How the other five are spread over requests is left open.
    const auto requests = collector.waitForRequests (2);
    EXPECT_EQ (requests[0].method + " " + requests[0].path, "POST /batch");
    EXPECT_EQ (requests[0].body, batchOf (1, 20));
    EXPECT_EQ (collector.waitForLines (25).joinIntoString ("\n"), batchOf (1, 25));
}

TEST (GoogleAnalyticsDestination, OffersARefusedBatchAgainAfterLongerAndLongerWaits)
{
    // The waits are 2000 ms after the first refusal and 4000 ms after the second, so the third
    // request comes at least 6000 ms after the start; the checks allow 10 ms less. Success brings
    // the period back to 1000.
    const Collector collector ({ Collector::answer (500), Collector::answer (503), Collector::answer (200) });
    const auto start = std::chrono::steady_clock::now();
    GoogleAnalyticsDestination destination;
    destination.logEvent (screenView (1));
    collector.waitForRequests (3);
    // Logged only once the third request is in, so that event 1 travels alone there. The fourth
    // request then shows that an accepted event is not sent again.
    destination.logEvent (screenView (2));

    const auto requests = collector.waitForRequests (4);
    EXPECT_EQ (requests[2].body, batchOf (1, 1));
    EXPECT_EQ (requests[3].body, batchOf (2, 2));
    EXPECT_GE (requests[1].arrival - start, 1990ms);
    EXPECT_GE (requests[2].arrival - start, 5990ms);
    EXPECT_EQ (destination.getCurrentPeriodMs(), 1000);
}

TEST (GoogleAnalyticsDestination, OnlyA2xxAnswerCountsAsSentAndThePeriodNeverOverflows)
{
#if JUCE_LINUX
    const Collector::Reply redirect = "HTTP/1.1 301 Moved\r\nLocation: /elsewhere\r\nConnection: close\r\n\r\n";
#else
    const auto redirect = Collector::answer (304); // the framework's stream posts the data again when it is redirected
#endif

    // The empty reply stands for a connection that closes without an answer. The last reply serves
    // all later requests too, so every attempt after the 204 fails.
    const Collector collector (
        { Collector::answer (404), "", redirect, Collector::answer (204), Collector::answer (500) });
    GoogleAnalyticsDestination destination;

    // Calls the sending method directly, so no time is spent on the periods. The first three
    // answers each double the period, and the 204 resets it.
    for (const auto periodMs : { 2000, 4000, 8000, 1000 })
    {
        EXPECT_EQ (destination.logBatchedEvents ({ screenView (1) }), periodMs == 1000);
        EXPECT_EQ (destination.getCurrentPeriodMs(), periodMs);
    }

    // 21 doublings of 1000 give 2'097'152'000; one more would exceed the largest 32-bit int,
    // 2'147'483'647. The three further failures show that the period stays there.
    for (int i = 0; i < 24; ++i)
        destination.logBatchedEvents ({ screenView (1) });

    EXPECT_EQ (destination.getCurrentPeriodMs(), 2'097'152'000);

    destination.stopLoggingEvents();
    EXPECT_FALSE (destination.logBatchedEvents ({ screenView (1) }));
    // 4 + 24 requests: the call after the stop sent nothing, and the redirect was not followed,
    // which would have cost a request of its own.
    EXPECT_EQ (collector.getRequests().size(), 28u);
}

TEST (GoogleAnalyticsDestination, ASilentServerNeitherHoldsUpShutdownNorLosesEvents)
{
    SKIP_WHERE_REQUESTS_CANNOT_BE_CANCELLED();

    const Collector collector ({ Collector::silence });
    std::optional<GoogleAnalyticsDestination> destination (std::in_place);
    destination->logEvent (screenView (2));
    // Makes sure that event 2 is in a request that hangs before event 3 is queued behind it. Both
    // are unsent at the deletion, one in flight and one waiting.
    collector.waitForRequests (1);
    destination->logEvent (screenView (3));
    writeBacklog (backlogOf (1, 1)); // another process has ended in the meantime

    // A thread that does not end within its second is killed, which the framework logs.
    CapturedLog log;
    // Deletes the destination while the log is captured. The save has to read the file again, as
    // it changed since the start, and put its events first: 1 from the file, then 2 and 3.
    destination.reset();
    EXPECT_EQ (log.getText(), "");
    EXPECT_EQ (getBacklogFile().loadFileAsString(), backlogOf (1, 3));
}

TEST (GoogleAnalyticsDestination, TheBacklogKeepsItsFormat)
{
    // Written out in full because files on users' disks have this form, and a change would have to
    // go on reading them.
    EXPECT_EQ (backlogOf (7, 7),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<events>\r\n"
               "  <google_analytics_event name=\"screenview\" type=\"0\" timestamp=\"-2\" user_id=\"ann\">\r\n"
               "    <parameters screennamekey=\"7\"/>\r\n"
               "    <user_properties appname=\"A\"/>\r\n"
               "  </google_analytics_event>\r\n</events>\r\n");

    // Reading is lenient: text between elements is skipped, any element name is an event, and the
    // case of "PARAMETERS" and "EventLabelKey" does not matter. An element without attributes is
    // an event too, whose line simply lacks the t field.
    const auto events = AnalyticsFormats::parseBacklog (
        "<events>text<any name='event' timestamp='-2'><PARAMETERS EventLabelKey=''/></any><bare/></events>");
    ASSERT_TRUE (events && events->events.size() == 2);
    EXPECT_EQ (events->events.front().timestamp, 0xfffffffe);
    EXPECT_EQ (AnalyticsFormats::toBatchBody ({ events->events.front(), events->events.back() }, "id"),
               "v=1&aip=1&ds=app&tid=id&t=event&ec=&ea=&el=&cid=&an=&av=\nv=1&aip=1&ds=app&tid=id&cid=&an=&av=");
}

TEST (GoogleAnalyticsDestination, ADamagedBacklogIsLeftAloneUntilTheNextSave)
{
    // A file cut off in the middle, one with another root, and one nested 200'000 deep, which
    // would exhaust the stack of a parser that recursed without a limit.
    for (const auto& damaged : { backlogOf (1, 3).dropLastCharacters (40), juce::String ("<other><event/></other>"),
                                 juce::String::repeatedString ("<events>", 200'000) })
    {
        const Collector collector ({ Collector::answer (500) });
        writeBacklog (damaged);

        {
            GoogleAnalyticsDestination destination;
            destination.logEvent (screenView (4));
            EXPECT_EQ (collector.waitForRequests (1)[0].body, batchOf (4, 4));
            // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both long texts on failure.
            EXPECT_TRUE (getBacklogFile().loadFileAsString() == damaged);
        }

        // The three events of the cut-off file are given up as a whole: the save writes just the
        // new event over it.
        EXPECT_EQ (getBacklogFile().loadFileAsString(), backlogOf (4, 4));
    }
}
TEST (GoogleAnalyticsDestination, KeepsOnlyTheNewestEventsAndLogsHowManyItDrops)
{
    const Collector collector ({ Collector::answer (500) });
    writeBacklog (longBacklogOf (largestBacklog + 3));
    CapturedLog log;

    {
        GoogleAnalyticsDestination destination;
        // Of 10003 events the newest 10000 remain, so the first batch starts at 4. Waiting for it
        // also ensures that the backlog has been read, and its 3 dropped, before another event
        // arrives.
        EXPECT_EQ (collector.waitForRequests (1)[0].body, batchOf (4, 23));
        destination.logEvent (screenView (largestBacklog + 4));
    }

    deliverPostedMessages();
    // The added event makes 10001, so event 4 goes as well: 5 to 10004 are saved, and the log
    // counts 3 + 1 = 4.
    EXPECT_TRUE (getBacklogFile().loadFileAsString() == backlogOf (5, largestBacklog + 4));
    EXPECT_TRUE (log.getText().contains ("GoogleAnalyticsDestination kept the newest 10000 unsent events and dropped 3 "
                                         "older ones\n"))
        << log.getText();
    EXPECT_EQ (countDropped (log.getText()), 4) << log.getText();
}

TEST (GoogleAnalyticsDestination, KeepsEveryEventThatCanBeReadAndLogsHowManyCannot)
{
    // The second event holds a byte that is no UTF-8, and is read as the framework reads such text; the third holds a
    // byte that no XML may hold, and cannot be read.
    std::string backlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<events>\r\n";

    // The suffix makes these std::string, which keeps the null byte in the third; a plain literal
    // would end there.
    for (const auto& name : { "1"s, "2\xff"s, "3\0"s, "4"s })
        backlog += "  <google_analytics_event name=\"screenview\" type=\"0\" timestamp=\"-2\" user_id=\"ann\">\r\n"
                   "    <parameters screennamekey=\""
                   + name + "\"/>\r\n    <user_properties appname=\"A\"/>\r\n  </google_analytics_event>\r\n";

    backlog += "</events>\r\n";
    // The byte ff is read as the character U+00FF, which is c3 bf in UTF-8 and %C3%BF in a
    // request.
    const std::deque readable { screenView (1), screenView (juce::String::fromUTF8 ("2\xc3\xbf")), screenView (4) };

    const Collector collector ({ Collector::answer (500) });
    writeBacklogBytes (backlog);
    CapturedLog log;

    {
        GoogleAnalyticsDestination destination;
        EXPECT_EQ (collector.waitForRequests (1)[0].body,
                   lineOf ("1") + "\n" + lineOf ("2%C3%BF") + "\n" + lineOf ("4"));
        EXPECT_EQ (countDropped (log.getText(), " that could not be read"), 1) << log.getText();

        destination.logEvent (screenView (5));
        writeBacklogBytes (backlog); // another process has ended in the meantime
    }

    deliverPostedMessages();
    // The file's events come first, then those that this run had read and not sent, then the new
    // one. The same text is read a second time for the save, so its unreadable event is counted
    // again, which makes 2.
    auto saved = readable;
    saved.insert (saved.end(), readable.begin(), readable.end());
    saved.push_back (screenView (5));
    EXPECT_TRUE (getBacklogFile().loadFileAsString() == backlogOf (saved)) << getBacklogFile().loadFileAsString();
    EXPECT_TRUE (log.getText().contains ("GoogleAnalyticsDestination dropped 1 unsent events that could not be read\n"))
        << log.getText();
    EXPECT_EQ (countDropped (log.getText(), " that could not be read"), 2) << log.getText();
    EXPECT_EQ (countDropped (log.getText()), 0) << log.getText();
}

TEST (GoogleAnalyticsDestination, AStopCutsShortTheReadingOfAHugeBacklogAndLosesNoneOfTheNewestEvents)
{
    constexpr auto kept = 400'000; // a build that kept them all took seconds to read that many, and was killed
    const Collector collector ({ Collector::answer (500) });
    writeBacklog (longBacklogOf (kept));
    CapturedLog log;

    {
        // Deleted at once, most likely while the backlog is still being read, so the stop has to
        // interrupt the reading and the save still has to find the newest events.
        GoogleAnalyticsDestination destination;
        destination.logEvent (screenView (kept + 1));
    }

    deliverPostedMessages();
    EXPECT_FALSE (log.getText().contains (killed));
    // 400'001 events less the newest 10000: 390'001 are dropped, and 390'002 is the oldest one
    // kept.
    EXPECT_TRUE (getBacklogFile().loadFileAsString() == backlogOf (kept + 2 - largestBacklog, kept + 1));
    EXPECT_EQ (countDropped (log.getText()), kept + 1 - largestBacklog) << log.getText();
}

TEST (GoogleAnalyticsDestination, ANameServerThatDoesNotAnswerNeitherHoldsUpShutdownNorLosesEvents)
{
#if JUCE_LINUX
    // Declared before the destination so that it outlives it; the lookup must stay unanswered
    // during the whole deletion.
    const UnansweredLookup lookup (BuildSettings::servers().analyticsAddress);
    CapturedLog log;

    {
        GoogleAnalyticsDestination destination;
        destination.logEvent (screenView (1));
        // Without this the deletion could come before the lookup starts, and the test would prove
        // nothing.
        ASSERT_TRUE (lookup.waitUntilStarted());
    }

    // Had the deletion waited for the lookup, the lookup would have given up first.
    EXPECT_FALSE (lookup.hasGivenUp());
    deliverPostedMessages();
    EXPECT_EQ (log.getText(), "");
    EXPECT_EQ (getBacklogFile().loadFileAsString(), backlogOf (1, 1));
#else
    GTEST_SKIP() << "Only on Linux can the test stand in for the name server";
#endif
}
} // namespace OVM
