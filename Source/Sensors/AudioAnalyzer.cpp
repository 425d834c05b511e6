#include "Sensors/AudioAnalyzer.h"

#include "Core/MessageLock.h"

namespace OVM
{
constexpr int firstDrainIntervalMs = 20, drainIntervalAfterExportMs = 50;
constexpr size_t reservedBlocks = 2048; // some twenty seconds

AudioAnalyzer::AudioAnalyzer (const juce::ValueTree& analysisModuleNode) : writer (analysisModuleNode)
{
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

void AudioAnalyzer::setNonRealtime (bool offline)
{
    const std::scoped_lock lock (mutex);

    if (std::exchange (nonRealtime, offline) == offline || offline)
        return;

    // A swap while nothing waits, so that the audio thread neither allocates nor copies here.
    if (exported.empty())
    {
        exported.swap (queue);
    }
    else
    {
        exported.insert (exported.end(), queue.begin(), queue.end());
        queue.clear();
    }
}

void AudioAnalyzer::handOverExport (bool evenDuringExport)
{
    auto blocks = makeQueue();

    {
        const std::scoped_lock lock (mutex);

        if (nonRealtime && ! evenDuringExport)
            return;

        exported.swap (blocks);
    }

    write (blocks, true);

    if (getTimerInterval() != drainIntervalAfterExportMs)
        startTimer (drainIntervalAfterExportMs);
}

void AudioAnalyzer::pushQueueToTree()
{
    auto blocks = makeQueue();

    {
        const std::scoped_lock lock (mutex);

        // An export's blocks stay together until its end, and those of play come after an ended export's.
        if (nonRealtime || ! exported.empty())
            return;

        queue.swap (blocks);
    }

    write (blocks, false);
}

void AudioAnalyzer::takeQueuesFrom (AudioAnalyzer& older)
{
    const std::scoped_lock lock (mutex, older.mutex);
    queue.swap (older.queue);
    exported.swap (older.exported);
}

void AudioAnalyzer::pushAnalysisData (AnalysisBlockDVT::Block block)
{
    const std::scoped_lock lock (mutex);

    // The writer sorts by time. After the clock was set back, that would let an older block beat a newer one.
    if (! queue.empty())
        block.timeStamp = std::max (block.timeStamp, queue.back().timeStamp);
    else if (! exported.empty())
        block.timeStamp = std::max (block.timeStamp, exported.back().timeStamp);

    queue.push_back (block);
}

void AudioAnalyzer::write (const Queue& blocks, bool replaceInPlace)
{
    if (blocks.empty())
        return;

    std::vector<juce::ValueTree> nodes;
    nodes.reserve (blocks.size());

    for (const auto& block : blocks)
        nodes.push_back (block.createNode());

    writer.addAnalysisBlocks (std::move (nodes), replaceInPlace);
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
