/*
 * A Check fetches the answer on its own thread, parseAnswer() turns it into a Result or a text for
 * the log, and callAsync takes a Result to the message thread. There updatePropertiesFromResult()
 * stores it, and updateListenersFromProperties() reads it back, compares it with this build and
 * passes the state to the clients. The constructor also runs that last step by itself, so clients
 * start from the stored answer while the first check is under way. A failed check leaves the
 * stored answer as it is.
 */
#include "Online/VersionChecker.h"

#include "Core/BuildSettings.h"
#include "Core/Identifiers.h"
#include "Core/Logger.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Core/SafeXml.h"
#include "Online/HttpRequest.h"

#include <thread>

namespace OVM
{
namespace
{
    namespace Keys = Version::KeyIDs;

    constexpr int checkPeriodMs = 4 * 60 * 60 * 1000;
    constexpr size_t largestAnswerBytes = 1 << 20;
    constexpr int notStored = -1;

    juce::Identifier toPreferenceKey (const juce::Identifier& key)
    {
        return Keys::update_.toString() + key.toString();
    }

    void logCheck (const juce::String& message)
    {
        Logger::log ("VersionChecker::checkVersionOnServer " + message);
    }

    juce::String describeFailure (const juce::XmlElement& root)
    {
        // The error element counts only if the success attribute is present, so XML of some other
        // kind gives "failed without message."
        const auto* error = root.hasAttribute (Keys::success) ? root.getChildByName (Keys::error) : nullptr;
        const auto message = error != nullptr ? error->getStringAttribute (Keys::message) : juce::String();
        return "failed " + (message.isNotEmpty() ? "with message: " + message : juce::String ("without message."));
    }

    VersionChecker::Result readStoredResult()
    {
        const auto number = [] (const auto& key)
        { return PrefsStatsPropertiesFile::getInt (toPreferenceKey (key), notStored); };
        const auto text = [] (const auto& key) { return PrefsStatsPropertiesFile::get (toPreferenceKey (key)); };

        return { number (Keys::major), number (Keys::minor), number (Keys::patch), text (Keys::suffix),
                 text (Keys::notes) };
    }

    bool isNewerThanThisBuild (const VersionChecker::Result& version)
    {
        // 1.2.3 becomes 65536 + 512 + 3 = 66051, and 1.3.0 becomes 66304. Minor and patch must
        // stay below 256 to keep the order, the suffix does not count, and int64 keeps a large
        // major from overflowing.
        return version.major * int64 { 65536 } + version.minor * int64 { 256 } + version.patch > OVM_VERSION_CODE;
    }

    juce::String toText (const VersionChecker::Result& version)
    {
        const auto numbers =
            juce::String (version.major) + "." + juce::String (version.minor) + "." + juce::String (version.patch);
        return version.suffix.trim().isEmpty() ? numbers : numbers + "-" + version.suffix;
    }
} // namespace

/** One request on a thread that ends with this object, and so before the host unloads the module. */
class VersionChecker::Check
{
public:
    explicit Check (const juce::URL& url) : request (url), thread ([this] { run(); }) {}

    ~Check()
    {
        // Set before the cancel, so that run(), once woken by it, drops the cut-off answer instead
        // of logging a failure. The join comes before the members that run() uses are destroyed.
        cancelled = true;
        request.cancel();
        thread.join();
    }

private:
    void run()
    {
        const auto body = request.perform (largestAnswerBytes).body;

        if (cancelled)
            return;

        const auto outcome = parseAnswer (juce::String::createStringFromData (body.getData(), (int) body.getSize()));

        if (const auto* result = std::get_if<Result> (&outcome))
        {
            // The result is copied because outcome ends with run(). deliver() looks the checker up
            // again, as it may be gone by the time the message is handled.
            juce::MessageManager::callAsync ([result = *result] { deliver (result); });
            return;
        }

        logCheck (std::get<juce::String> (outcome));
        jassertfalse;
    }

    static void deliver (const Result& result)
    {
        if (auto* checker = getInstanceWithoutCreating())
            checker->updatePropertiesFromResult (result);
    }

    HttpRequest request;
    std::atomic<bool> cancelled { false };
    // Declared last, because the thread starts during construction and uses the members above at
    // once.
    std::thread thread;
};

JUCE_IMPLEMENT_SINGLETON (VersionChecker)

VersionChecker::VersionChecker()
{
    checkVersionOnServer();

    if (lastCheck != nullptr)
        startTimer (checkPeriodMs);

    updateListenersFromProperties();
}

VersionChecker::~VersionChecker()
{
    clearSingletonInstance();
    stopTimer();
}

std::variant<VersionChecker::Result, juce::String> VersionChecker::parseAnswer (const juce::String& answer)
{
    const auto root = parseXmlSafely (answer);

    if (root == nullptr)
        return "Could not retrieve version update info from server";

    if (! root->getBoolAttribute (Keys::success))
        return describeFailure (*root);

    const auto* version = root->getChildByName (Keys::version);

    if (version == nullptr)
        return "response malformed.";

    // A missing number reads as 0, not as notStored, so the version still counts as known.
    return Result { version->getIntAttribute (Keys::major), version->getIntAttribute (Keys::minor),
                    version->getIntAttribute (Keys::patch), version->getStringAttribute (Keys::suffix),
                    version->getStringAttribute (Keys::notes) };
}

void VersionChecker::checkVersionOnServer()
{
    const auto& address = BuildSettings::servers().updateAddress;

    if (address.isEmpty())
        return;

    logCheck ("starting check");
    // The new check starts before the assignment destroys the old one, which cancels its request
    // and waits for its thread.
    lastCheck = std::make_unique<Check> (juce::URL (address + "/backend/latest_version.php"));
}

void VersionChecker::updatePropertiesFromResult (const Result& result)
{
    PrefsStatsPropertiesFile::set (toPreferenceKey (Keys::major), result.major);
    PrefsStatsPropertiesFile::set (toPreferenceKey (Keys::minor), result.minor);
    PrefsStatsPropertiesFile::set (toPreferenceKey (Keys::patch), result.patch);
    PrefsStatsPropertiesFile::set (toPreferenceKey (Keys::suffix), result.suffix);
    PrefsStatsPropertiesFile::set (toPreferenceKey (Keys::notes), result.notes);
    updateListenersFromProperties();
}

void VersionChecker::updateListenersFromProperties()
{
    const auto stored = readStoredResult();
    // Until an answer is stored the numbers are -1: the build then counts as up to date and
    // latestVersion is empty.
    const auto isKnown = stored.major != notStored && stored.minor != notStored && stored.patch != notStored;

    upToDate = ! (isKnown && isNewerThanThisBuild (stored));
    latestVersion = isKnown ? toText (stored) : juce::String();
    notes = stored.notes;

    // Over a copy, because a callback may delete clients.
    for (auto* client : std::set (clients))
    {
        if (! clients.contains (client))
            continue;

        // Compared before the copy overwrites it. A newer version that leaves upToDate as it was
        // reaches the client without a callback.
        const auto changed = client->upToDate != upToDate;
        copyStateTo (*client);

        if (changed && client->onChange != nullptr)
            client->onChange();
    }
}

void VersionChecker::timerCallback()
{
    checkVersionOnServer();
}

void VersionChecker::copyStateTo (Client& client) const
{
    client.upToDate = upToDate;
    client.latestVersion = latestVersion;
    client.notes = notes;
}

VersionChecker::Client::Client()
{
    auto& checker = *getInstance();
    checker.clients.insert (this);
    checker.copyStateTo (*this);
}

VersionChecker::Client::~Client()
{
    // Creating a checker here would start a new check just to remove a client from it.
    if (auto* checker = getInstanceWithoutCreating())
        checker->clients.erase (this);
}
} // namespace OVM
