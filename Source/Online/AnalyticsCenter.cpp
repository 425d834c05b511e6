/*
 * Turns sessions, focus changes, host facts and achievements into named events with text
 * parameters, and hands them to the framework's analytics object. The constructor sets the user's
 * details and the destination before it logs the session's start, then listens for focus changes,
 * which become screen views. The destructor stops listening before it logs the session's end.
 * Achievement counts live in the preferences file, so they carry on from one session to the next.
 */
#include "Online/AnalyticsCenter.h"

#include "Core/BuildSettings.h"
#include "Core/Host.h"
#include "Core/Logger.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Online/GoogleAnalyticsDestination.h"

namespace OVM
{
using namespace Analytics;

namespace
{
    // Must stay in ascending order, as it is searched by bisection.
    constexpr std::array milestones { 1, 10, 100, 1'000, 10'000, 100'000, 1'000'000 };

    /** From a macOS executable up to its application bundle. */
    constexpr int levelsUpToBundle = 3;

    juce::StringPairArray toPairs (std::initializer_list<std::pair<juce::Identifier, juce::String>> entries)
    {
        juce::StringPairArray pairs;

        for (const auto& [key, value] : entries)
            pairs.set (key.toString(), value);

        return pairs;
    }

    void logEvent (const juce::Identifier& name, const juce::StringPairArray& parameters)
    {
        juce::Analytics::getInstance()->logEvent (name.toString(), parameters, 0);
    }

    // Without a label its key is left out altogether, which the formatting of events tells apart
    // from an empty label.
    void logAction (const juce::Identifier& category, const juce::String& action,
                    const std::optional<juce::String>& label = {})
    {
        auto parameters = toPairs ({ { EventCategoryIDs::eventcategorykey, category.toString() },
                                     { EventActionIDs::eventactionkey, action } });

        if (label)
            parameters.set (EventLabelIDs::eventlabelkey.toString(), *label);

        logEvent (EventTypeIDs::event, parameters);
    }

    /** One part of a path, whichever separator it uses: the whole of it may hold the user's name. */
    juce::String getPathPart (const juce::String& path, int levelsUp)
    {
        // Counted from the end: in "/Applications/Host.app/Contents/MacOS/Host", level 0 is "Host"
        // and level 3 is "Host.app". A path with too few parts gives an empty string, as the array
        // allows an index out of range.
        const auto parts = juce::StringArray::fromTokens (path, "/\\", {});
        return parts[parts.size() - 1 - levelsUp];
    }

    juce::String getScreenName (const juce::Component* focusedComponent)
    {
        if (focusedComponent == nullptr)
            return ScreenNameIDs::external.toString();

        // The focus is often on a small control without a name, so the nearest named parent stands
        // for the screen.
        for (auto* component = focusedComponent; component != nullptr; component = component->getParentComponent())
            if (component->getName().isNotEmpty())
                return component->getName();

        return ScreenNameIDs::unset.toString();
    }

    const juce::Identifier& getInstantiationAction (SourceType::Type sourceType)
    {
        switch (sourceType)
        {
            case SourceType::Voice: return EventActionIDs::instantiatevoice;
            case SourceType::Master: return EventActionIDs::instantiatemaster;
            case SourceType::SoundFX: return EventActionIDs::instantiatesoundfx;
            default: return EventActionIDs::instantiatemusic;
        }
    }

    /** Gives the new count. */
    int increment (const juce::Identifier& key)
    {
        // The lock spans reading and writing, or two threads could read the same count and lose
        // one of the increments.
        auto& file = PrefsStatsPropertiesFile::getInstance()->file;
        const juce::ScopedLock lock (file.getLock());

        // Capped before the addition, so that a count at the largest int stays there instead of
        // overflowing.
        const auto count = std::min (file.getIntValue (key, 0), std::numeric_limits<int>::max() - 1) + 1;
        file.setValue (key, count);
        return count;
    }
} // namespace

NeedsAnalyticsAndDesktop::NeedsAnalyticsAndDesktop()
{
    juce::Analytics::getInstance();
    juce::Desktop::getInstance();
}

JUCE_IMPLEMENT_SINGLETON (AnalyticsCenter)

AnalyticsCenter::AnalyticsCenter()
{
    Logger::log ("AnalyticsCenter Created");

    // The framework attaches the user ID and properties to an event when it is logged, so they
    // have to be set before the first one.
    auto& analytics = *juce::Analytics::getInstance();
    analytics.setUserId (PrefsStatsPropertiesFile::get (KeyIDs::uuid));
    analytics.setUserProperties (
        toPairs ({ { KeyIDs::appname, PrefsStatsPropertiesFile::get (KeyIDs::appname) },
                   { KeyIDs::appversion, PrefsStatsPropertiesFile::get (KeyIDs::appversion) } }));

    // The analytics object takes ownership of the destination. Without an address none is added
    // here, and logging goes on as usual.
    if (BuildSettings::servers().analyticsAddress.isNotEmpty())
        analytics.addDestination (new GoogleAnalyticsDestination);

    logSession (SessionControlIDs::start);
    logHostDescription();
    juce::Desktop::getInstance().addFocusChangeListener (this);
    logScreenview (ScreenNameIDs::external.toString());
}

AnalyticsCenter::~AnalyticsCenter()
{
    // Comes first, so that no focus change reaches an object that is being destroyed.
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    // Asks without creating, because getInstance() would make a new analytics object in the middle
    // of shutdown.
    if (juce::Analytics::getInstanceWithoutCreating() != nullptr)
        logSession (SessionControlIDs::end);
    else
        jassertfalse;

    // Clears the singleton's pointer, which would otherwise still lead to the deleted object.
    clearSingletonInstance();
    Logger::log ("AnalyticsCenter Destroyed");
}

void AnalyticsCenter::logSession (const juce::Identifier& control) const
{
    logEvent (EventTypeIDs::session, toPairs ({ { SessionControlIDs::sessioncontrolkey, control.toString() } }));
}

void AnalyticsCenter::logScreenview (const juce::String& screenName)
{
    // Stores the new name and compares the old one in a single step. The constructor's first call
    // sets it too, so a focus change that leads to the same screen logs nothing.
    if (std::exchange (lastScreenName, screenName) != screenName)
        logEvent (EventTypeIDs::screenview, toPairs ({ { ScreenNameIDs::screennamekey, screenName } }));
}

void AnalyticsCenter::logHostDescription() const
{
    const auto& host = Host::current();
    const auto system = juce::SystemStats::getOperatingSystemName();
    // A host that the framework does not know is named after its executable, without the folders
    // around it.
    const auto name = host.type != juce::PluginHostType::UnknownHost ? host.description : getPathPart (host.path, 0);
    auto details = getPathPart (host.path, levelsUpToBundle);

    // For a host that is installed in the user's own folder, that would be the user's name.
    if (details.equalsIgnoreCase (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFileName()))
        details.clear();

    const auto logFact = [] (const juce::Identifier& action, const juce::String& label)
    { logAction (EventCategoryIDs::host, action.toString(), label); };

    // The first word is the system's family: "Windows 11" gives "Windows". A name without a space
    // is kept whole.
    logFact (EventActionIDs::hostos, system.upToFirstOccurrenceOf (" ", false, false));
    logFact (EventActionIDs::hostosdetails, system);
    logFact (EventActionIDs::hostname, name);
    logFact (EventActionIDs::hostnamedetails, details);
    logFact (EventActionIDs::hostdescription, name + " (" + details + ") for " + system);
}

void AnalyticsCenter::logInstantiation (Choice<SourceType::Type> sourceType) const
{
    logAction (EventCategoryIDs::instantiation, getInstantiationAction (sourceType.value).toString());
}

void AnalyticsCenter::logAchievementAction (const juce::Identifier& achievement)
{
    // The count is saved on each call, but logged at milestones alone: the tenth call sends "10_"
    // and the achievement's name, the eleventh just raises the count.
    if (const auto count = increment (achievement); std::ranges::binary_search (milestones, count))
        logAction (EventCategoryIDs::achievement, juce::String (count) + "_" + achievement.toString());
}

void AnalyticsCenter::globalFocusChanged (juce::Component* focusedComponent)
{
    logScreenview (getScreenName (focusedComponent));
}
} // namespace OVM
