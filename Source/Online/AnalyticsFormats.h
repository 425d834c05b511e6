// Usage events as text: the lines that are sent, and the backlog file of those that could not be. Any thread.
#pragma once

#include "Core/Juce.h"

#include <deque>
#include <string_view>

namespace OVM::AnalyticsFormats
{
using Event = juce::AnalyticsDestination::AnalyticsEvent;

/** The most events that the backlog keeps: weeks of heavy use without a collector. A start reads that many in a small
    part of the second that a stop may take, and a file of them takes a few megabytes.
*/
constexpr size_t largestBacklog = 10'000; // events

/** The body of a batch request in version 1 of the Measurement Protocol: one line for each event. */
juce::String toBatchBody (const juce::Array<Event>& batch, const juce::String& trackingId);

struct Backlog
{
    std::deque<Event> events;    ///< the newest, at most largestBacklog, oldest first, without the unreadable ones
    size_t droppedEvents = 0;    ///< the older ones beyond those
    size_t unreadableEvents = 0; ///< those among the newest that could not be read
};

inline bool neverStop()
{
    return false;
}

/** Nothing when the bytes are no backlog, or as soon as `shouldStop`, which is asked now and then, returns true. */
std::optional<Backlog> parseBacklog (std::string_view backlog, const std::function<bool()>& shouldStop = neverStop);

struct ExtendedBacklog
{
    std::unique_ptr<juce::XmlElement> document;
    size_t droppedEvents = 0;    ///< the oldest, beyond largestBacklog
    size_t unreadableEvents = 0; ///< those of the backlog that were new enough to keep, but could not be read
};

/** The backlog with the events added at its end. Bytes that are no backlog are dropped, and so is an event of it that
    cannot be read.
*/
ExtendedBacklog appendToBacklog (std::string_view backlog, const std::deque<Event>& events);
} // namespace OVM::AnalyticsFormats
