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

    // Swaps, so that the audio thread neither copies here nor, with the spare's room, allocates in the play after.
    auto holder = spareHolder != nullptr ? std::move (spareHolder) : std::make_shared<Queue>();
    holder->swap (queue);
    queue.swap (spare);
    ended.push_back ({ place, std::move (holder) });
}

void AudioAnalyzer::handOverExport (juce::uint64 place)
{
    SharedBlocks blocks;

    {
        const std::scoped_lock lock (endedMutex);

        if (const auto found = std::ranges::find (ended, place, &EndedExport::place); found != ended.end())
            blocks = found->blocks;
    }

    if (blocks != nullptr)
        write (*blocks, true);

    if (getTimerInterval() != drainIntervalAfterExportMs)
        startTimer (drainIntervalAfterExportMs);
}

void AudioAnalyzer::dropExport (juce::uint64 place)
{
    SharedBlocks dropped; // destroyed outside the lock, unless a save still reads it

    {
        const std::scoped_lock lock (endedMutex);
        const auto found = std::ranges::find (ended, place, &EndedExport::place);

        if (found == ended.end())
            return;

        dropped = std::move (found->blocks);
        ended.erase (found);
    }

    makeRoomForTheNextExport();
}

/** What the audio thread gave away where the last export ended. */
void AudioAnalyzer::makeRoomForTheNextExport()
{
    {
        const std::scoped_lock lock (mutex);

        if (spareHolder != nullptr && spare.capacity() >= reservedBlocks)
            return;
    }

    auto holder = std::make_shared<Queue>();
    auto room = makeQueue();
    const std::scoped_lock lock (mutex);

    if (spareHolder == nullptr)
        spareHolder.swap (holder);

    if (spare.capacity() < reservedBlocks)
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

std::vector<AudioAnalyzer::SharedBlocks> AudioAnalyzer::copyUnwritten (juce::uint64 firstPlace,
                                                                       std::optional<juce::uint64> endPlace) const
{
    std::vector<SharedBlocks> unwritten;
    unwritten.reserve (reservedEndedExports + 1);
    Queue running;

    {
        // Both at once, so that an export that ends meanwhile is in one of the two.
        const std::scoped_lock lock (mutex, endedMutex);

        for (const auto& endedExport : ended)
            if (endedExport.place >= firstPlace && endedExport.place < endPlace.value_or (endedExport.place + 1))
                unwritten.push_back (endedExport.blocks);

        // What real-time play has queued is written within moments, unless it waits behind what was just copied.
        // A copy: of an export that runs, or of a few blocks of play. Both come after every ended export.
        if ((nonRealtime || ! unwritten.empty()) && ! endPlace.has_value())
            running = queue;
    }

    if (! running.empty())
        unwritten.push_back (std::make_shared<const Queue> (std::move (running)));

    return unwritten;
}

void AudioAnalyzer::takeQueuesFrom (AudioAnalyzer& older)
{
    const std::scoped_lock lock (mutex, older.mutex);
    const std::scoped_lock endedLock (endedMutex, older.endedMutex);
    queue.swap (older.queue);
    spare.swap (older.spare);
    spareHolder.swap (older.spareHolder);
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
