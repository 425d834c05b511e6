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
    if (std::exchange (nonRealtime, offline) == offline)
        return;

    if (offline)
    {
        stopTimer();
        return;
    }

    const MessageLock lock;
    pushQueueToTree (true);
    startTimer (drainIntervalAfterExportMs);
}

void AudioAnalyzer::pushAnalysisData (AnalysisBlockDVT::Block block)
{
    const std::scoped_lock lock (mutex);

    // The writer sorts by time. After the clock was set back, that would let an older block beat a newer one.
    if (! queue.empty())
        block.timeStamp = std::max (block.timeStamp, queue.back().timeStamp);

    queue.push_back (block);
}

void AudioAnalyzer::pushQueueToTree (bool replaceInPlace)
{
    auto blocks = makeQueue();

    {
        const std::scoped_lock lock (mutex);
        queue.swap (blocks);
    }

    std::vector<juce::ValueTree> nodes;
    nodes.reserve (blocks.size());

    for (const auto& block : blocks)
        nodes.push_back (block.createNode());

    writer.addAnalysisBlocks (std::move (nodes), replaceInPlace);
}

void AudioAnalyzer::timerCallback()
{
    pushQueueToTree (false);
}

juce::int16 AudioAnalyzer::getHash (const OrvoSensors::InData& data) const
{
    return data.numChannels > 0 ? (juce::int16) (int64) (data.channel[0][0] * 65536.0f) : 0;
}
} // namespace OVM
