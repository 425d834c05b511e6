/*
 * Checks in the real log folder that old files are cleared away and that a message from another
 * thread waits for the message thread.
 */
#include "Core/Logger.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
TEST (Logger, KeepsTheFiftyNewestFilesAndWritesOnlyOnTheMessageThread)
{
    const auto folder = juce::FileLogger::getSystemLogFileFolder().getChildFile ("Dorvane/Orvomix");

    for (int year = 1940; year < 2000; ++year)
        folder.getChildFile (juce::String (year) + "-01-01_00-00-00.ovmlog").create();

    Logger::log ("first");
    std::thread ([] { Logger::log ("second"); }).join();

    auto files = folder.findChildFiles (juce::File::findFiles, false);
    files.sort();
    // Sixty old files and the new log make 61. Keeping 50 drops the 11 oldest, 1940 to 1950, so
    // 1951 comes first.
    ASSERT_EQ (files.size(), 50);
    EXPECT_TRUE (files.getFirst().getFileName().startsWith ("1951"));

    const auto logEndsWith = [&] (const juce::String& message)
    { return files.getLast().loadFileAsString().matchesWildcard ("*\n2*-*-*T*:*:*.* -> " + message + "\r\n", false); };

    // The second thread has ended by now, yet its message reaches the file only once the posted
    // messages are delivered.
    EXPECT_TRUE (logEndsWith ("first"));
    deliverPostedMessages();
    EXPECT_TRUE (logEndsWith ("second"));
}
} // namespace OVM::Test
