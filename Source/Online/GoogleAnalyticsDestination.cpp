/*
 * The analytics thread first runs restoreUnloggedEvents(), then hands logBatchedEvents() one batch
 * at a time and waits longer after a failure. The destructor grants a short grace period and stops
 * the thread: stopLoggingEvents() cancels the request under way, and saveUnloggedEvents() stores
 * what is still queued. Sending and stopping meet under streamLock.
 */
#include "Online/GoogleAnalyticsDestination.h"

#include "Core/BuildSettings.h"
#include "Core/Logger.h"
#include "Online/AnalyticsFormats.h"

namespace OVM
{
constexpr int largestBatch = 20; // the protocol's limit
constexpr int lastChanceToSendMs = 500;
constexpr int stopTimeoutMs = 1000;

// From 1000 ms, 21 failures in a row lead to 2,097,152,000 ms, where the period stays, as another
// doubling would not fit an int.
static int doubledWithoutOverflow (int periodMs)
{
    return periodMs <= std::numeric_limits<int>::max() / 2 ? periodMs * 2 : periodMs;
}

/** The file's bytes, or nothing when the stop comes first: a file of any size must not hold it up. */
static std::optional<std::string> readBytes (const juce::File& file, const std::function<bool()>& shouldStop)
{
    constexpr int chunkBytes = 1 << 20;
    juce::FileInputStream stream (file);
    std::string bytes;

    // A short read marks the end: 2.5 MiB come as two full chunks and a half one. A file that
    // cannot be opened gives an empty string, as nullopt is kept for a stop.
    for (auto read = chunkBytes; stream.openedOk() && read == chunkBytes;)
    {
        if (shouldStop())
            return {};

        const auto size = bytes.size();
        bytes.resize (size + chunkBytes);
        read = std::max (stream.read (bytes.data() + size, chunkBytes), 0);
        bytes.resize (size + (size_t) read);
    }

    return bytes;
}

static void logDropped (size_t droppedEvents, size_t unreadableEvents)
{
    if (droppedEvents > 0)
        Logger::log ("GoogleAnalyticsDestination kept the newest " + juce::String (AnalyticsFormats::largestBacklog)
                     + " unsent events and dropped " + juce::String (droppedEvents) + " older ones");

    if (unreadableEvents > 0)
        Logger::log ("GoogleAnalyticsDestination dropped " + juce::String (unreadableEvents)
                     + " unsent events that could not be read");
}

GoogleAnalyticsDestination::GoogleAnalyticsDestination()
    : ThreadedAnalyticsDestination ("OVMStats"),
      batchEndpoint (BuildSettings::servers().analyticsAddress + "/batch"),
      trackingId (BuildSettings::servers().analyticsPropertyID),
      backlogFile (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                       .getChildFile (BuildSettings::makerName)
                       .getChildFile (BuildSettings::productName)
                       .getChildFile ("stats.xml"))
{
    backlogFile.getParentDirectory().createDirectory();
    startAnalyticsThread (basePeriodMs);
}

GoogleAnalyticsDestination::~GoogleAnalyticsDestination()
{
    juce::Thread::sleep (lastChanceToSendMs);
    // Must happen here and not in the base class, as the thread calls this class's overrides and
    // uses its members.
    stopAnalyticsThread (stopTimeoutMs);
}

int GoogleAnalyticsDestination::getMaximumBatchSize()
{
    return largestBatch;
}

bool GoogleAnalyticsDestination::logBatchedEvents (const juce::Array<AnalyticsEvent>& batch)
{
    auto request =
        std::make_unique<HttpRequest> (batchEndpoint.withPOSTData (AnalyticsFormats::toBatchBody (batch, trackingId)));

    {
        // Either the stop comes first and nothing is sent, or it finds the request already in
        // activeRequest and can cancel it.
        const juce::ScopedLock lock (streamLock);

        if (stopping)
            return false;

        std::swap (activeRequest, request);
    }

    // Performed without the lock, or stopLoggingEvents() would have to wait for the very answer it
    // is meant to cut short. Only this method replaces activeRequest, so the pointer stays valid.
    const auto status = activeRequest->perform (0).status;
    // No answer gives status 0, which counts as unsent just as 500 does; returning false keeps the
    // batch queued for another try.
    const auto sent = status >= 200 && status < 300;

    currentPeriodMs = sent ? basePeriodMs : doubledWithoutOverflow (currentPeriodMs);
    setBatchPeriod (currentPeriodMs);
    return sent;
}

void GoogleAnalyticsDestination::stopLoggingEvents()
{
    const juce::ScopedLock lock (streamLock);
    stopping = true;

    if (activeRequest != nullptr)
        activeRequest->cancel();
}

void GoogleAnalyticsDestination::saveUnloggedEvents (const std::deque<AnalyticsEvent>& unsentEvents)
{
    const auto backlog =
        AnalyticsFormats::appendToBacklog (*readBytes (backlogFile, AnalyticsFormats::neverStop), unsentEvents);
    backlog.document->writeTo (backlogFile);
    logDropped (backlog.droppedEvents, backlog.unreadableEvents);
}

void GoogleAnalyticsDestination::restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEvents)
{
    // A thread that does not end within the time that its stop allows is killed, which may leave the heap corrupt. So a
    // stop cuts the reading short, and leaves the file as it is for the stop's own save to add to.
    const auto stopping = [] { return juce::Thread::currentThreadShouldExit(); };
    const auto bytes = readBytes (backlogFile, stopping);
    const auto backlog = bytes ? AnalyticsFormats::parseBacklog (*bytes, stopping) : std::nullopt;

    if (backlog)
    {
        logDropped (backlog->droppedEvents, backlog->unreadableEvents);
        restoredEvents.insert (restoredEvents.end(), backlog->events.begin(), backlog->events.end());
        // Comes after the events are in memory, and is needed so that a later save does not add
        // them to the file twice.
        backlogFile.deleteFile();
    }
}
} // namespace OVM
