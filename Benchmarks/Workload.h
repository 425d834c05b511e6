// A project to measure: the demo's three stems in stereo, repeated to a given length. Message thread.
#pragma once

#include "Lab/Project.h"

namespace OVM::Bench
{
struct Workload : Lab::Project
{
    static constexpr int samplesPerBlock = 256;

    Workload (Lab::PluginModule&, const juce::File& demoFolder, double seconds);

    double getSeconds() const { return (double) getLength() / sampleRate; }

    /** At full speed, keeping no audio. The instances are left offline. */
    void runExport();
};
} // namespace OVM::Bench
