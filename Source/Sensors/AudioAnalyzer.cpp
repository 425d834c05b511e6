#include "Sensors/AudioAnalyzer.h"

#include "Core/MessageLock.h"

namespace OVM
{
constexpr int firstDrainIntervalMs = 20, drainIntervalAfterExportMs = 50;
constexpr size_t reservedBlocks = 2048; // some twenty seconds
constexpr size_t reservedEndedExports = 16;

AudioAnalyzer::AudioAnalyzer (const juce::ValueTree& analysisModuleNode)
    : moduleType (AnalysisModuleDVT (analysisModuleNode).type.get().value), writer (analysisModuleNode)
{
    ended.reserve (reservedEndedExports);
    startTimer (firstDrainIntervalMs);
}

AudioAnalyzer::~AudioAnalyzer()
{
    stopTimer();
}

AudioAnalyzer::Queue AudioAnalyzer::makeQueue()
{
    Queue empty;
    empty.reserve (reservedBlocks);
    return empty;
}

void AudioAnalyzer::beginExport()
{
    const std::scoped_lock lock (mutex);
    nonRealtime = true;
}

void AudioAnalyzer::endExport (juce::uint64 place)
{
    const std::scoped_lock lock (mutex, endedMutex);

    if (! std::exchange (nonRealtime, false))
        return;

    // Moves, so that the audio thread neither copies here nor, with the spare's room, allocates in the play after.
    ended.push_back ({ place, std::move (queue) });
    queue.swap (spare);
    queue.clear();
}

void AudioAnalyzer::handOverExport (juce::uint64 place)
{
    Queue blocks;

    {
        const std::scoped_lock lock (endedMutex);

        for (const auto& endedExport : ended)
            if (endedExport.place == place)
                blocks = endedExport.blocks;
    }

    write (blocks, true);

    if (getTimerInterval() != drainIntervalAfterExportMs)
        startTimer (drainIntervalAfterExportMs);
}

void AudioAnalyzer::dropExport (juce::uint64 place)
{
    Queue dropped;

    {
        const std::scoped_lock lock (endedMutex);
        const auto found = std::ranges::find (ended, place, &EndedExport::place);

        if (found == ended.end())
            return;

        dropped.swap (found->blocks);
        ended.erase (found);
    }

    // The room that the audio thread gave away at the export's end.
    {
        const std::scoped_lock lock (mutex);

        if (spare.capacity() >= reservedBlocks)
            return;
    }

    auto room = makeQueue();
    const std::scoped_lock lock (mutex);
    spare.swap (room);
}

void AudioAnalyzer::pushQueueToTree()
{
    auto blocks = makeQueue();

    {
        const std::scoped_lock lock (mutex, endedMutex);

        // An export's blocks stay together until its end, and those of play come after an ended export's.
        if (nonRealtime || ! ended.empty())
            return;

        queue.swap (blocks);
    }

    write (blocks, false);
}

std::vector<AnalysisBlockDVT::Block> AudioAnalyzer::copyUnwritten (juce::uint64 firstPlace) const
{
    Queue blocks;

    {
        const std::scoped_lock lock (endedMutex);

        for (const auto& endedExport : ended)
            if (endedExport.place >= firstPlace)
                blocks.insert (blocks.end(), endedExport.blocks.begin(), endedExport.blocks.end());
    }

    // What real-time play has queued is written within moments, unless it waits behind what was just copied.
    const std::scoped_lock lock (mutex);

    if (nonRealtime || ! blocks.empty())
        blocks.insert (blocks.end(), queue.begin(), queue.end());

    return blocks;
}

void AudioAnalyzer::takeQueuesFrom (AudioAnalyzer& older)
{
    const std::scoped_lock lock (mutex, older.mutex);
    const std::scoped_lock endedLock (endedMutex, older.endedMutex);
    queue.swap (older.queue);
    spare.swap (older.spare);
    ended.swap (older.ended);
    lastTimeStamp = std::max (lastTimeStamp, older.lastTimeStamp);
}

void AudioAnalyzer::pushAnalysisData (AnalysisBlockDVT::Block block)
{
    const std::scoped_lock lock (mutex);

    // The writer sorts by time. After the clock was set back, that would let an older block beat a newer one.
    block.timeStamp = lastTimeStamp = std::max (block.timeStamp, lastTimeStamp);
    queue.push_back (block);
}

void AudioAnalyzer::write (const Queue& blocks, bool replaceInPlace)
{
    if (! blocks.empty())
        writer.addAnalysisBlocks (AnalysisBlockDVT::createNodes (blocks), replaceInPlace);
}

void AudioAnalyzer::timerCallback()
{
    pushQueueToTree();
}

juce::int16 AudioAnalyzer::getHash (const OrvoSensors::InData& data) const
{
    return data.numChannels > 0 ? (juce::int16) (int64) (data.channel[0][0] * 65536.0f) : 0;
}
} // namespace OVM
