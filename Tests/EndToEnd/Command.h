// Running programs from the end-to-end tests.
#pragma once

#include "Lab/PluginModule.h"

namespace OVM::Test
{
// Keeps these defaults, -1 and no text, if the program could not be started.
struct Outcome
{
    int exitCode = -1;
    juce::String text;
};

inline Outcome runCommand (const juce::StringArray& commandLine,
                           int streams = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
{
    juce::ChildProcess process;

    if (! process.start (commandLine, streams))
        return {};

    // Reading comes before waiting: a program that fills its output pipe would otherwise block
    // while this waits for it to end.
    const auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    return { (int) process.getExitCode(), text };
}

inline juce::File getOrvoLab()
{
    // Takes the extension of the running test program, such as .exe on Windows.
    const auto suffix = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileExtension();
    return Lab::PluginModule::findBuiltPlugins().getSiblingFile ("OrvoLab" + suffix);
}
} // namespace OVM::Test
