#include "Core/Logger.h"

#include "Core/BuildSettings.h"
#include "Core/Clock.h"

namespace OVM
{
constexpr int logFilesKept = 50;

Logger::Logger()
{
    const auto folder = juce::String (BuildSettings::makerName) + "/" + BuildSettings::productName;
    fileLogger.reset (juce::FileLogger::createDateStampedLogger (folder, "", ".ovmlog", ""));

    const auto& newFile = fileLogger->getLogFile();
    auto oldFiles = newFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.ovmlog");
    oldFiles.removeFirstMatchingValue (newFile);
    oldFiles.sort();

    for (int i = 0; i < oldFiles.size() + 1 - logFilesKept; ++i)
        oldFiles[i].deleteFile();

    juce::Logger::setCurrentLogger (fileLogger.get());
}

Logger::~Logger()
{
    juce::Logger::setCurrentLogger (nullptr);
}

Logger& Logger::get()
{
    static Logger logger;
    return logger;
}

void Logger::log (juce::String message)
{
    // A holder of the lock writes at once too: Linux hosts remove the last instance that way, and nothing that is
    // posted then would still be delivered.
    if (! juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        juce::MessageManager::callAsync ([message] { log (message); });
        return;
    }

    get();
    juce::Logger::writeToLog (juce::Time (Clock::now()).toISO8601 (true) + " -> " + message);
}
} // namespace OVM
