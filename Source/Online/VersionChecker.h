// Asks the update server for the latest version, remembers the answer, and tells its clients whether the running
// version is still current. Message thread, or a holder of its lock; parseAnswer() is for any thread.
#pragma once

#include "Core/Juce.h"

#include <variant>

namespace OVM
{
class VersionChecker : public juce::DeletedAtShutdown, private juce::Timer
{
public:
    struct Result
    {
        int major = 0, minor = 0, patch = 0;
        juce::String suffix, notes;
    };

    /** Holds the last stored answer from its construction on. */
    class Client
    {
    public:
        Client();
        ~Client();

        std::function<void()> onChange; ///< called when upToDate changes
        bool upToDate = true;
        juce::String latestVersion, notes;

        JUCE_DECLARE_NON_COPYABLE (Client)
    };

    ~VersionChecker() override;

    /** The version that the server's answer announces, or else what is wrong with it, in the words of the log. */
    static std::variant<Result, juce::String> parseAnswer (const juce::String& answer);

    /** Returns at once. Does nothing in a build without an update server. */
    void checkVersionOnServer();

    void updatePropertiesFromResult (const Result& result);
    void updateListenersFromProperties();

    JUCE_DECLARE_SINGLETON (VersionChecker, false)

private:
    class Check;

    VersionChecker();

    void timerCallback() override;
    void copyStateTo (Client& client) const;

    std::set<Client*> clients;
    bool upToDate = true;
    juce::String latestVersion, notes;
    std::unique_ptr<Check> lastCheck;
};
} // namespace OVM
