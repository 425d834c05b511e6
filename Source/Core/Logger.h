// The log: one date-stamped file for each start of the process. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class Logger
{
public:
    static Logger& get();

    /** Writes a time-stamped line, at once on the message thread and through a posted call from any other. */
    static void log (juce::String message);

private:
    Logger();
    ~Logger();

    std::unique_ptr<juce::FileLogger> fileLogger;

    JUCE_DECLARE_NON_COPYABLE (Logger)
};
} // namespace OVM
