#include "Online/GoogleAnalyticsDestination.h"

#include "Core/BuildSettings.h"
#include "Online/AnalyticsFormats.h"

namespace OVM
{
constexpr int largestBatch = 20; // the protocol's limit
constexpr int lastChanceToSendMs = 500;
constexpr int stopTimeoutMs = 1000;

static int doubledWithoutOverflow (int periodMs)
{
    return periodMs <= std::numeric_limits<int>::max() / 2 ? periodMs * 2 : periodMs;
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
        const juce::ScopedLock lock (streamLock);

        if (stopping)
            return false;

        std::swap (activeRequest, request);
    }

    const auto status = activeRequest->perform (0).status;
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
    AnalyticsFormats::appendToBacklog (backlogFile.loadFileAsString(), unsentEvents)->writeTo (backlogFile);
}

void GoogleAnalyticsDestination::restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEvents)
{
    if (const auto events = AnalyticsFormats::parseBacklog (backlogFile.loadFileAsString()))
    {
        restoredEvents.insert (restoredEvents.end(), events->begin(), events->end());
        backlogFile.deleteFile();
    }
}
} // namespace OVM
