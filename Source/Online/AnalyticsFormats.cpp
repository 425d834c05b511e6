#include "Online/AnalyticsFormats.h"

#include "Core/Identifiers.h"
#include "Core/SafeXml.h"

namespace OVM::AnalyticsFormats
{
using namespace Analytics;

namespace
{
    constexpr auto linePrefix = "v=1&aip=1&ds=app&tid=";

    constexpr auto rootTag = "events", eventTag = "google_analytics_event";
    constexpr auto parametersTag = "parameters", userPropertiesTag = "user_properties";
    constexpr auto nameAttribute = "name", typeAttribute = "type";
    constexpr auto timestampAttribute = "timestamp", userIdAttribute = "user_id";

    juce::String field (const char* key, const juce::String& value)
    {
        return "&" + juce::String (key) + "=" + juce::URL::addEscapeChars (value, true, true);
    }

    juce::String getOwnFields (const Event& event)
    {
        const auto& parameters = event.parameters;

        if (event.name == EventTypeIDs::session.toString())
        {
            const auto control = parameters[SessionControlIDs::sessioncontrolkey];
            return field ("sc", control) + field ("t", "event") + field ("ec", "session") + field ("ea", control);
        }

        if (event.name == EventTypeIDs::event.toString())
        {
            const auto hasLabel = parameters.containsKey (EventLabelIDs::eventlabelkey);

            return field ("t", "event") + field ("ec", parameters[EventCategoryIDs::eventcategorykey])
                   + field ("ea", parameters[EventActionIDs::eventactionkey])
                   + (hasLabel ? field ("el", parameters[EventLabelIDs::eventlabelkey]) : juce::String());
        }

        if (event.name == EventTypeIDs::screenview.toString())
            return field ("t", "screenview") + field ("cd", parameters[ScreenNameIDs::screennamekey]);

        jassertfalse;
        return {};
    }

    juce::String getSharedFields (const Event& event)
    {
        return field ("cid", event.userID) + field ("an", event.userProperties[KeyIDs::appname])
               + field ("av", event.userProperties[KeyIDs::appversion]);
    }

    juce::StringPairArray readPairs (const juce::XmlElement& parent, const char* tag)
    {
        juce::StringPairArray pairs;

        if (const auto* element = parent.getChildByName (tag))
            for (int i = 0, count = element->getNumAttributes(); i < count; ++i)
                pairs.set (element->getAttributeName (i), element->getAttributeValue (i));

        return pairs;
    }

    void writePairs (juce::XmlElement& parent, const char* tag, const juce::StringPairArray& pairs)
    {
        auto& element = *parent.createNewChildElement (tag);

        for (int i = 0; i < pairs.size(); ++i)
            element.setAttribute (pairs.getAllKeys()[i], pairs.getAllValues()[i]);
    }

    Event readEvent (const juce::XmlElement& element)
    {
        return { element.getStringAttribute (nameAttribute),
                 element.getIntAttribute (typeAttribute),
                 (juce::uint32) element.getIntAttribute (timestampAttribute),
                 readPairs (element, parametersTag),
                 element.getStringAttribute (userIdAttribute),
                 readPairs (element, userPropertiesTag) };
    }

    std::unique_ptr<juce::XmlElement> writeEvent (const Event& event)
    {
        auto element = std::make_unique<juce::XmlElement> (eventTag);
        element->setAttribute (nameAttribute, event.name);
        element->setAttribute (typeAttribute, event.eventType);
        element->setAttribute (timestampAttribute, (int) event.timestamp);
        element->setAttribute (userIdAttribute, event.userID);
        writePairs (*element, parametersTag, event.parameters);
        writePairs (*element, userPropertiesTag, event.userProperties);
        return element;
    }

    std::unique_ptr<juce::XmlElement> parseRoot (const juce::String& backlog)
    {
        auto root = parseXmlSafely (backlog);
        return root != nullptr && root->getTagName() == rootTag ? std::move (root) : nullptr;
    }
} // namespace

juce::String toBatchBody (const juce::Array<Event>& batch, const juce::String& trackingId)
{
    juce::StringArray lines;

    for (const auto& event : batch)
        lines.add (linePrefix + trackingId + getOwnFields (event) + getSharedFields (event));

    return lines.joinIntoString ("\n");
}

std::optional<std::deque<Event>> parseBacklog (const juce::String& backlog)
{
    const auto root = parseRoot (backlog);

    if (root == nullptr)
        return {};

    std::deque<Event> events;

    for (const auto* element : root->getChildIterator())
        if (! element->isTextElement())
            events.push_back (readEvent (*element));

    return events;
}

std::unique_ptr<juce::XmlElement> appendToBacklog (const juce::String& backlog, const std::deque<Event>& events)
{
    auto root = parseRoot (backlog);

    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (rootTag);

    // Last one first, each at the same place: adding at the end would walk the whole list every time.
    const auto place = root->getNumChildElements();

    for (auto event = events.rbegin(); event != events.rend(); ++event)
        root->insertChildElement (writeEvent (*event).release(), place);

    return root;
}
} // namespace OVM::AnalyticsFormats
