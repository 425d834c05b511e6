// Reads time and memory off the running process. Linux only. Any thread, unless it says otherwise.
#pragma once

#include "Core/Juce.h"

namespace OVM::Bench
{
// Clocks in seconds, each from a start of its own.
double wallClock();
double ownCpuClock();   ///< all threads of this process
double childCpuClock(); ///< the child processes that have ended

template <typename Action>
double secondsTaken (Action action, double (*clock)() = wallClock)
{
    const auto start = clock();
    action();
    return clock() - start;
}

/** Not counting what has been freed and is only kept by the allocator for the next use. */
double getResidentMegabytes();

/** Runs a program to its end while the message loop goes on. Throws an Error when it fails. Message thread. */
void runProgram (const juce::StringArray& arguments);

/** Finds the longest time for which the message thread did not get round to its messages. Message thread. */
class HoldGauge : private juce::Timer
{
public:
    HoldGauge() { startTimer (1); }

    double getLongestSeconds() const { return std::max (longest, wallClock() - lastTick); }

private:
    void timerCallback() override;

    double lastTick = wallClock(), longest = 0;
};
} // namespace OVM::Bench
