// Sends the queued usage events in batches from a thread of its own, backs off while that fails, and keeps what is left
// at shutdown in a backlog file that the next run sends first. Any thread may queue events or stop the sending.
#pragma once

#include "Online/HttpRequest.h"

namespace OVM
{
class GoogleAnalyticsDestination : public juce::ThreadedAnalyticsDestination
{
public:
    GoogleAnalyticsDestination();
    ~GoogleAnalyticsDestination() override;

    int getMaximumBatchSize() override;
    bool logBatchedEvents (const juce::Array<AnalyticsEvent>& batch) override;
    void stopLoggingEvents() override;

    int getCurrentPeriodMs() const { return currentPeriodMs; }

private:
    void saveUnloggedEvents (const std::deque<AnalyticsEvent>& unsentEvents) override;
    void restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEvents) override;

    static constexpr int basePeriodMs = 1000;
    std::atomic<int> currentPeriodMs { basePeriodMs };

    juce::CriticalSection streamLock; ///< no request is made after the stop, and one made before it is cancelled
    bool stopping = false;
    std::unique_ptr<HttpRequest> activeRequest;

    const juce::URL batchEndpoint;
    const juce::String trackingId;
    const juce::File backlogFile;

    JUCE_DECLARE_NON_COPYABLE (GoogleAnalyticsDestination)
};
} // namespace OVM
