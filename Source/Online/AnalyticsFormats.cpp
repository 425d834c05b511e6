/*
 * Converts usage events to lines of a batch request, and to and from the XML of the backlog file.
 * For a request, each event gives one line: a fixed prefix, the tracking ID, the fields of its
 * kind and those that all kinds share. Both backlog functions go through one reader, which
 * outlines the document first and then parses just the newest entries that fit. The functions that
 * read and write a single event mirror each other, so a change to one needs the same change in the
 * other.
 */
#include "Online/AnalyticsFormats.h"

#include "Core/Identifiers.h"
#include "Core/SafeXml.h"

namespace OVM::AnalyticsFormats
{
using namespace Analytics;

namespace
{
    // Has to end with the tracking ID's key, as the ID is appended directly to it.
    constexpr auto linePrefix = "v=1&aip=1&ds=app&tid=";

    constexpr auto rootTag = "events", eventTag = "google_analytics_event";
    constexpr auto parametersTag = "parameters", userPropertiesTag = "user_properties";
    constexpr auto nameAttribute = "name", typeAttribute = "type";
    constexpr auto timestampAttribute = "timestamp", userIdAttribute = "user_id";

    juce::String field (const char* key, const juce::String& value)
    {
        // Escaping keeps an ampersand or a line break in a value from starting a new field or a
        // new event: "a&b" is sent as "a%26b".
        return "&" + juce::String (key) + "=" + juce::URL::addEscapeChars (value, true, true);
    }

    juce::String getOwnFields (const Event& event)
    {
        const auto& parameters = event.parameters;

        // A session change travels as an ordinary event that also carries the session control
        // field, so its control value appears twice, as control and as action.
        if (event.name == EventTypeIDs::session.toString())
        {
            const auto control = parameters[SessionControlIDs::sessioncontrolkey];
            return field ("sc", control) + field ("t", "event") + field ("ec", "session") + field ("ea", control);
        }

        if (event.name == EventTypeIDs::event.toString())
        {
            // Tests for the key and not for its text, so an empty label is still sent as an empty
            // field.
            const auto hasLabel = parameters.containsKey (EventLabelIDs::eventlabelkey);

            return field ("t", "event") + field ("ec", parameters[EventCategoryIDs::eventcategorykey])
                   + field ("ea", parameters[EventActionIDs::eventactionkey])
                   + (hasLabel ? field ("el", parameters[EventLabelIDs::eventlabelkey]) : juce::String());
        }

        if (event.name == EventTypeIDs::screenview.toString())
            return field ("t", "screenview") + field ("cd", parameters[ScreenNameIDs::screennamekey]);

        // A name of no known kind stops a debug build. Otherwise its line consists of the prefix,
        // the tracking ID and the shared fields.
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

        // A missing element reads as no pairs, the same as an empty one.
        if (const auto* element = parent.getChildByName (tag))
            for (int i = 0, count = element->getNumAttributes(); i < count; ++i)
                pairs.set (element->getAttributeName (i), element->getAttributeValue (i));

        return pairs;
    }

    void writePairs (juce::XmlElement& parent, const char* tag, const juce::StringPairArray& pairs)
    {
        auto& element = *parent.createNewChildElement (tag);

        // Keys become attribute names, so they must be valid as XML names.
        for (int i = 0; i < pairs.size(); ++i)
            element.setAttribute (pairs.getAllKeys()[i], pairs.getAllValues()[i]);
    }

    Event readEvent (const juce::XmlElement& element)
    {
        // The values follow the order of the event's members. The timestamp passes through a
        // signed int and comes back unchanged: 3,000,000,000 is stored as -1,294,967,296.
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

    // What came of reading a backlog: the parsed entries, oldest first, and the numbers of those
    // passed over as too old and of those that failed to parse.
    struct Elements
    {
        std::vector<std::unique_ptr<juce::XmlElement>> newest;
        size_t older = 0;
        size_t unreadable = 0;
    };

    /** The last elements of a backlog, as many as are asked for, parsed one at a time: it may hold any number. One
        that cannot be parsed is left out and counted; it costs none of the others.
    */
    std::optional<Elements> readNewest (std::string_view backlog, size_t count, const std::function<bool()>& shouldStop)
    {
        const auto outline = outlineXmlSafely (backlog, shouldStop);

        if (! outline || outline->tagName != rootTag)
            return {};

        const auto& children = outline->children;
        // With 12,000 children and a count of 10,000, the first 2,000 are skipped unparsed. A
        // count of 0 skips them all.
        Elements elements { {}, children.size() - std::min (count, children.size()) };

        for (auto child = children.begin() + (std::ptrdiff_t) elements.older; child != children.end(); ++child)
        {
            // Asked before each entry, so a stop waits for one parse at most. The entries read so
            // far are discarded, lest a part be taken for the whole.
            if (shouldStop())
                return {};

            // We write the file as UTF-8, but a byte of it may be damaged since, or an editor may have saved it in
            // another encoding. An event that is no UTF-8 is read as the framework reads such a file (as Windows-1252),
            // which keeps its markup and its ASCII as they are.
            auto element = parseXmlSafely (juce::String::createStringFromData (child->data(), (int) child->size()));

            if (element == nullptr)
                ++elements.unreadable;
            else
                elements.newest.push_back (std::move (element));
        }

        return elements;
    }
} // namespace

juce::String toBatchBody (const juce::Array<Event>& batch, const juce::String& trackingId)
{
    juce::StringArray lines;

    // Lines are joined by a single line feed, with none after the last, and an empty batch gives
    // an empty body.
    for (const auto& event : batch)
        lines.add (linePrefix + trackingId + getOwnFields (event) + getSharedFields (event));

    return lines.joinIntoString ("\n");
}

std::optional<Backlog> parseBacklog (std::string_view backlog, const std::function<bool()>& shouldStop)
{
    // A result without events is still a valid backlog; nothing at all means that it was no
    // backlog or that reading was stopped.
    const auto elements = readNewest (backlog, largestBacklog, shouldStop);

    if (! elements)
        return {};

    Backlog result { {}, elements->older, elements->unreadable };

    for (const auto& element : elements->newest)
        result.events.push_back (readEvent (*element));

    return result;
}

ExtendedBacklog appendToBacklog (std::string_view backlog, const std::deque<Event>& events)
{
    // New events go before old ones. With 300 new and 9,900 in the backlog, 9,700 places remain
    // and the 200 oldest are dropped. With 12,000 new, 2,000 of those and the entire backlog are
    // dropped. An unreadable entry takes up a place as well.
    const auto newCount = std::min (events.size(), largestBacklog);
    // Reads without a way to stop, because a stopped read gives nothing and the new document would
    // then lack the old events.
    auto kept = readNewest (backlog, largestBacklog - newCount, neverStop);
    ExtendedBacklog result { std::make_unique<juce::XmlElement> (rootTag),
                             events.size() - newCount + (kept ? kept->older : 0), kept ? kept->unreadable : 0 };

    // Last one first, each at the front: adding at the end would walk the whole list every time.
    for (auto event = events.rbegin(); event != events.rbegin() + (std::ptrdiff_t) newCount; ++event)
        result.document->prependChildElement (writeEvent (*event).release());

    // Follows the new events, since each prepended entry lands before those already there; the
    // document thus runs from oldest to newest. The document takes ownership of each released
    // element.
    if (kept)
        for (auto element = kept->newest.rbegin(); element != kept->newest.rend(); ++element)
            result.document->prependChildElement (element->release());

    return result;
}
} // namespace OVM::AnalyticsFormats
