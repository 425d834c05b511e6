// What the tests of the online services share. Message thread only.
#pragma once

#include "Core/BuildSettings.h"
#include "Core/Logger.h"
#include "Support/LoopbackServer.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
/** A server that stands in for one of the build's own for as long as it exists. */
struct StandInServer : LoopbackServer
{
    StandInServer (juce::String& address, std::vector<Reply> script)
        : LoopbackServer (std::move (script)), setting (address, getAddress())
    {
    }

    const juce::ScopedValueSetter<juce::String> setting;
};

struct Collector : StandInServer
{
    explicit Collector (std::vector<Reply> script = { answer (200) })
        : StandInServer (BuildSettings::servers().analyticsAddress, std::move (script))
    {
    }

    /** The lines of all requests, once there are that many. */
    juce::StringArray waitForLines (int count) const
    {
        juce::StringArray lines;

        for (size_t next = 0; lines.size() < count && ! testing::Test::HasFailure(); ++next)
            lines.addLines (waitForRequests (next + 1)[next].body);

        return lines;
    }

    const juce::ScopedValueSetter<juce::String> propertyID { BuildSettings::servers().analyticsPropertyID,
                                                             "UA-12345678-9" };
};

struct UpdateServer : StandInServer
{
    explicit UpdateServer (std::vector<Reply> script)
        : StandInServer (BuildSettings::servers().updateAddress, std::move (script))
    {
    }

    static Reply announce (const juce::String& attributes)
    {
        return answer (200, "<answer success='1'><version " + attributes + "/></answer>");
    }
};

/** Takes the place of the log file for as long as it exists. */
class CapturedLog : private juce::Logger
{
public:
    CapturedLog()
    {
        OVM::Logger::get(); // would take over again at its first line otherwise
        file = getCurrentLogger();
        setCurrentLogger (this);
    }

    ~CapturedLog() override { setCurrentLogger (file); }

    const juce::String& getText() const { return text; }

private:
    void logMessage (const juce::String& message) override { text << message << "\n"; }

    juce::Logger* file = nullptr;
    juce::String text;
};

/** On Windows, closing a request's handle ends the call that waits on it. Wine lets that call wait for ever. */
#define SKIP_WHERE_REQUESTS_CANNOT_BE_CANCELLED()                                                                      \
    if (juce::DynamicLibrary ("ntdll.dll").getFunction ("wine_get_version") != nullptr)                                \
    GTEST_SKIP() << "Wine cannot cancel a request"

/** Deletes the process-wide services, as the removal of the last instance does. */
inline void shutDownServices()
{
    juce::DeletedAtShutdown::deleteAll();
}

inline juce::File getBacklogFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Dorvane/Orvomix/stats.xml");
}
} // namespace OVM::Test
