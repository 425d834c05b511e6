// Listens in on the usage events that follow those of the start. Message thread only.
#pragma once

#include "Online/AnalyticsCenter.h"

namespace OVM::Test
{
/** Each event as its parameters' values with blanks between them, such as "achievement 1_openeditor". */
using EventTexts = std::vector<std::string>;

class RecordedEvents : private juce::AnalyticsDestination
{
public:
    RecordedEvents()
    {
        AnalyticsCenter::getInstance();
        juce::Analytics::getInstance()->addDestination (this);
    }

    ~RecordedEvents() override { juce::Analytics::getInstance()->getDestinations().removeObject (this, false); }

    /** The events since the last call. */
    EventTexts take() { return std::exchange (texts, {}); }

private:
    void logEvent (const AnalyticsEvent& event) override
    {
        texts.push_back (event.parameters.getAllValues().joinIntoString (" ").toStdString());
    }

    EventTexts texts;
};
} // namespace OVM::Test
