// One run of a project's timeline through its instances, block by block. For the thread that stands in for the audio
// thread; it allocates nothing once it is made.
//
// Latency is compensated as hosts do it: each instance is fed ahead of the others by what it reports.
#pragma once

#include "Lab/Project.h"

namespace OVM::Lab
{
class Transport
{
public:
    /** Fills the instances' look-aheads. What comes out is added to the rendering, if one is given. */
    Transport (Project&, juce::Range<int64> range, Rendering* = nullptr);

    /** Processes one block in every instance. */
    void advance();

    bool isFinished() const { return position >= range.getEnd(); }
    int64 getSamplesDone() const { return position - range.getStart(); }

private:
    template <typename Callback>
    void forEachBlockOfLatency (const HostedInstance&, Callback) const;

    Audio processTrack (Track&, int64 inputPosition, int numSamples);
    Audio processMaster (int64 inputPosition, int numSamples);

    Project& project;
    const juce::Range<int64> range;
    Rendering* const rendering;
    int64 position;
    Audio trackMemory, sumMemory;
};
} // namespace OVM::Lab
