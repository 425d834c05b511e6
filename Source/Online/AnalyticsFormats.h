// Usage events as text: the lines that are sent, and the backlog file of those that could not be. Any thread.
#pragma once

#include "Core/Juce.h"

#include <deque>

namespace OVM::AnalyticsFormats
{
using Event = juce::AnalyticsDestination::AnalyticsEvent;

/** The body of a batch request in version 1 of the Measurement Protocol: one line for each event. */
juce::String toBatchBody (const juce::Array<Event>& batch, const juce::String& trackingId);

/** Nothing when the text is no backlog. */
std::optional<std::deque<Event>> parseBacklog (const juce::String& backlog);

/** The backlog with the events added at its end. Text that is no backlog is dropped. */
std::unique_ptr<juce::XmlElement> appendToBacklog (const juce::String& backlog, const std::deque<Event>& events);
} // namespace OVM::AnalyticsFormats
