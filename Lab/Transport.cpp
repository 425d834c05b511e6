/*
 * Pulls audio through the project from its end: for each block of the master, every track is
 * processed ahead by its own latency, the outputs are summed, and the sum goes through the master.
 * The constructor first feeds each instance as many samples as its latency, so that the blocks
 * from advance line up with the timeline.
 */
#include "Lab/Transport.h"

#include "Core/OrvoDefines.h"

namespace OVM::Lab
{
// The block refers to the samples in memory and does not own them, so the next call on the same
// memory overwrites it.
static Audio silentBlockIn (Audio& memory, int numChannels, int numSamples)
{
    Audio block (memory.getArrayOfWritePointers(), numChannels, numSamples);
    block.clear();
    return block;
}

// A latency of 1200 with blocks of 512 gives calls for 512, 512 and 176 samples, and a latency of
// 0 gives none.
template <typename Callback>
void Transport::forEachBlockOfLatency (const HostedInstance& instance, Callback callback) const
{
    for (int done = 0; done < instance.getLatency(); done += project.blockSize)
        callback (position + done, std::min (project.blockSize, instance.getLatency() - done));
}

Transport::Transport (Project& projectToRun, juce::Range<int64> rangeToRun, Rendering* renderingToFill)
    : project (projectToRun),
      range (rangeToRun),
      rendering (renderingToFill),
      position (range.getStart()),
      trackMemory (OrvoDefines::maxChannels, project.blockSize),
      sumMemory (trackMemory)
{
    // Tracks come first, because filling the master already draws on their output. With latencies
    // of 100 in a track and 50 in the master, the track takes in samples 0 to 100 here, 100 to 150
    // during the master's fill, and goes on from 150 in the first advance.
    for (auto& track : project.tracks)
        forEachBlockOfLatency (*track.instance, [&] (int64 at, int length) { processTrack (track, at, length); });

    forEachBlockOfLatency (*project.master, [&] (int64 at, int length) { processMaster (at, length); });
}

void Transport::advance()
{
    const auto mix = processMaster (position + project.master->getLatency(), project.blockSize);

    if (rendering != nullptr)
        mixInto (rendering->mix, mix, getSamplesDone());

    position += project.blockSize;
}

Audio Transport::processTrack (Track& track, int64 inputPosition, int numSamples)
{
    auto block = silentBlockIn (trackMemory, track.audio.getNumChannels(), numSamples);
    project.addInput (track, block, inputPosition);
    track.instance->process (block, inputPosition);
    return block;
}

Audio Transport::processMaster (int64 inputPosition, int numSamples)
{
    auto sum = silentBlockIn (sumMemory, OrvoDefines::maxChannels, numSamples);

    for (size_t i = 0; i < project.tracks.size(); ++i)
    {
        auto& track = project.tracks[i];
        // The tracks share trackMemory, so this output must be mixed before the next track is
        // processed.
        const auto output = processTrack (track, inputPosition + track.instance->getLatency(), numSamples);
        mixInto (sum, output);

        if (rendering != nullptr)
            mixInto (rendering->tracks[i], output, inputPosition - range.getStart());
    }

    project.master->process (sum, inputPosition);
    return sum;
}
} // namespace OVM::Lab
