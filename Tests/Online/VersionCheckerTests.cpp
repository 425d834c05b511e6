/*
 * Checks the version check from the outside: a test server's reply, or a result handed straight to
 * the checker, must show in the flag, texts and callback of a client. Creating a client is what
 * starts a check, so the server or the stalled lookup has to be in place first. The outcome
 * arrives later through the message loop, hence the waiting. The later tests delete the checker
 * while a request, a lookup or a posted result is still pending.
 */
#include "Online/VersionChecker.h"

#include "Core/PrefsStatsPropertiesFile.h"
#include "Online/OnlineSupport.h"
#include "Online/UnansweredLookup.h"

namespace OVM
{
using namespace Test;
using namespace std::chrono_literals;

TEST (VersionChecker, ANewerVersionReachesPresentClientsLaterOnesAndTheNextRun)
{
    const auto cafe = juce::String::fromUTF8 ("Caf\xc3\xa9");

    {
        const UpdateServer server (
            { UpdateServer::answer (200, "<a success='true'><VERSION major='1' minor='2' suffix=' rc ' notes='" + cafe
                                             + "&#10;&amp;'/></a>") });
        VersionChecker::Client client;
        juce::String seenByCallback;
        // Reads the version inside the callback, so the texts must already be up to date when it
        // is called.
        client.onChange = [&] { seenByCallback = client.latestVersion; };
        EXPECT_TRUE (client.upToDate);

        ASSERT_TRUE (waitUntil ([&] { return ! client.upToDate; }));
        EXPECT_EQ (seenByCallback, "1.2.0- rc ");
        EXPECT_EQ (server.getRequests().at (0).method + " " + server.getRequests().at (0).path,
                   "GET /backend/latest_version.php");
        // A client that joins after the answer has the version at once, without waiting for a
        // callback.
        EXPECT_EQ (VersionChecker::Client().latestVersion, "1.2.0- rc ");
        // Ends the services while the server is still there; the next client then has no server to
        // ask and can know the version only from the properties file.
        shutDownServices();
    }

    const VersionChecker::Client client;
    EXPECT_FALSE (client.upToDate);
    EXPECT_EQ (client.latestVersion, "1.2.0- rc ");
    EXPECT_EQ (client.notes, cafe + "\n&");
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("update_minor", -1), 2);
}

TEST (VersionChecker, CallsBackOnlyWhenTheFlagChanges)
{
    struct Row
    {
        VersionChecker::Result announced;
        const char* text;
        bool upToDate;
        // A running total over the rows, not the calls of one row, so the order of the table
        // matters.
        int callsSoFar;
    };

    VersionChecker::Client client;
    auto calls = 0;
    client.onChange = [&] { ++calls; };

    for (const auto& [announced, text, upToDate, callsSoFar] : {
             // The expected flags fit weights of 65536, 256 and 1: 1.0.258 gives 65794, just above
             // the 65793 of 1.1.1, while 1.0.255 stays below. The two rows with huge parts would
             // overflow 32 bits. A negative part leaves no version at all.
             Row { { 1, 1, 1, "", "" }, "1.1.1", true, 0 },
             Row { { 1, 1, 2, "  ", "" }, "1.1.2", false, 1 },
             Row { { 2, 0, 0, "beta", "" }, "2.0.0-beta", false, 1 },
             Row { { 1, 0, 255, "", "" }, "1.0.255", true, 2 },
             Row { { 1, 0, 258, "", "" }, "1.0.258", false, 3 },
             Row { { 32768, 0, 0, "", "" }, "32768.0.0", false, 3 },
             Row { { 1, 1 << 24, 0, "", "" }, "1.16777216.0", false, 3 },
             Row { { 9, 9, -1, "", "" }, "", true, 4 },
         })
    {
        VersionChecker::getInstance()->updatePropertiesFromResult (announced);
        EXPECT_EQ (client.latestVersion, text);
        EXPECT_EQ (client.upToDate, upToDate) << text;
        EXPECT_EQ (calls, callsSoFar) << text;
    }
}

TEST (VersionChecker, AFailedCheckIsLoggedAndChangesNothing)
{
    constexpr auto noDocument = "Could not retrieve version update info from server";
    const auto ok = [] (const juce::String& body) { return UpdateServer::answer (200, body); };

    auto& checker = *VersionChecker::getInstance();
    // A version that differs from the 4 offered in one of the failed replies, so that a wrongly
    // stored result would show.
    checker.updatePropertiesFromResult ({ 3, 0, 0, "", "" });

    for (const auto& [reply, logged] : std::vector<std::pair<UpdateServer::Reply, juce::String>> {
             { "no HTTP at all", noDocument },
             { UpdateServer::answer (500, "Sorry"), noDocument },
             { ok (juce::String::repeatedString ("<a>", 200'000)), noDocument },
             { UpdateServer::announce ("notes='" + juce::String::repeatedString ("x", 2'000'000) + "'"), noDocument },
             { ok ("<a success='1'/>"), "response malformed." },
             { ok ("<a success='0'><ERROR message='Down'/><version major='4'/></a>"), "failed with message: Down" },
             { ok ("<a success='0'><error/></a>"), "failed without message." },
             { ok ("<a><error message='Down'/></a>"), "failed without message." },
         })
    {
        const UpdateServer server ({ reply });
        CapturedLog log;
        checker.checkVersionOnServer();

        EXPECT_TRUE (log.getText().contains ("VersionChecker::checkVersionOnServer starting check\n"));
        // The reply comes in asynchronously, unlike the starting line above, which is logged
        // before the call returns.
        ASSERT_TRUE (waitUntil ([&] { return log.getText().contains ("checkVersionOnServer " + logged + "\n"); }))
            << log.getText();
        EXPECT_EQ (VersionChecker::Client().latestVersion, "3.0.0");
    }
}

TEST (VersionChecker, ASilentServerDoesNotHoldUpShutdown)
{
    SKIP_WHERE_REQUESTS_CANNOT_BE_CANCELLED();

    const UpdateServer server ({ UpdateServer::silence });
    const VersionChecker::Client client;
    // Without this the deletion could come before the request, and there would be nothing to
    // cancel.
    server.waitForRequests (1);

    // Not a measure of speed: a request that is not cancelled gives up only after thirty seconds.
    const auto start = std::chrono::steady_clock::now();
    VersionChecker::deleteInstance();
    EXPECT_LT (std::chrono::steady_clock::now() - start, 15s);
}

TEST (VersionChecker, ANameServerThatDoesNotAnswerDoesNotHoldUpShutdown)
{
#if JUCE_LINUX
    // Outlives the client and the checker, because its destructor lets the lookup go, which must
    // not happen before the deletion has been tested.
    const UnansweredLookup lookup (BuildSettings::servers().updateAddress);

    {
        const VersionChecker::Client client;
        ASSERT_TRUE (lookup.waitUntilStarted());
        VersionChecker::deleteInstance();
    }

    // Had the deletion waited for the lookup, the lookup would have given up first.
    EXPECT_FALSE (lookup.hasGivenUp());
#else
    GTEST_SKIP() << "Only on Linux can the test stand in for the name server";
#endif
}

TEST (VersionChecker, ALateResultDoesNotBringItBack)
{
    const UpdateServer server ({ UpdateServer::announce ("major='2'") });

    {
        const VersionChecker::Client client;

        // With the message loop standing still, the result can be posted but not delivered. Nothing shows when it has
        // been; a pause that is too short makes the test weaker, but cannot make it fail.
        juce::Thread::sleep (1000);
        VersionChecker::deleteInstance();
    }

    deliverPostedMessages();
    // Asking with getInstance() would itself create the checker.
    EXPECT_EQ (VersionChecker::getInstanceWithoutCreating(), nullptr);
}

TEST (VersionChecker, WithoutAServerItStartsNoCheck)
{
    // Captures from before the client exists, so even the line that announces a check would be
    // seen.
    CapturedLog log;
    EXPECT_TRUE (VersionChecker::Client().upToDate);
    EXPECT_EQ (log.getText(), "");
}
} // namespace OVM
