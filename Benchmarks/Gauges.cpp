/*
 * Reads CPU time through getrusage and resident memory through /proc, and pumps the message loop
 * both while a child program runs and to keep a hold gauge ticking.
 */
#include "Benchmarks/Gauges.h"

#include "Lab/Error.h"

#include <fstream>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace OVM::Bench
{
static double getCpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);

    const auto toSeconds = [] (timeval time) { return (double) time.tv_sec + (double) time.tv_usec / 1.0e6; };
    return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
}

double wallClock()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

double ownCpuClock()
{
    return getCpuSeconds (RUSAGE_SELF);
}

double childCpuClock()
{
    return getCpuSeconds (RUSAGE_CHILDREN);
}

double getResidentMegabytes()
{
    malloc_trim (0);

    double allPages = 0, residentPages = 0;
    // The first number is read only to reach the second, which counts pages, not bytes.
    std::ifstream ("/proc/self/statm") >> allPages >> residentPages;
    return residentPages * getpagesize() / 1.0e6;
}

void runProgram (const juce::StringArray& arguments)
{
    juce::ChildProcess program;
    const auto started = program.start (arguments);

    while (program.isRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    if (! started || program.getExitCode() != 0)
        throw Lab::Error (arguments[0] + " has failed. " + program.readAllProcessOutput().trim());
}

void HoldGauge::timerCallback()
{
    // The gap is measured from lastTick, so it must be taken before lastTick is renewed; the other
    // way round it would come out near zero.
    longest = getLongestSeconds();
    lastTick = wallClock();
}
} // namespace OVM::Bench
