/*
 * Runs an instance's audio path. Input is first cut into whole analysis blocks for the sensors,
 * then delayed in the rings and passed to the actuators, so that the effects play what the sensors
 * got earlier. The audio thread leaves levels and positions in currentBlock, which a timer copies
 * to the state tree. An export starts in beginExport and ends in endExport, but the brains return
 * to realtime only in handOverExport, under the message lock.
 */
#include "Engine/Orvo.h"

#include "Core/Logger.h"

namespace OVM
{
namespace
{
    using OrvoDefines::analysisBlockSamples;

    constexpr int masterLookAheadSamples = 512;
    constexpr int longestDriftInBlocks = 4; // anything further is a jump of the transport
    constexpr int publishIntervalMs = 20;

    float measurePeakDb (std::span<PPMMeter> meters, const OrvoDefines::Channels& channels, int numChannels,
                         int numSamples)
    {
        auto peak = 0.0f;

        for (size_t channel = 0; channel < (size_t) numChannels; ++channel)
        {
            meters[channel].process (channels[channel], numSamples);
            peak = std::max (peak, meters[channel].level);
        }

        return gainToDb (peak);
    }

    int64 roundUpToBlock (int64 position)
    {
        // With blocks of 100, 250 gives 200 and needs one more block to reach 300, while -250
        // gives -200, which is already rounded up.
        const auto below = position / analysisBlockSamples * analysisBlockSamples; // towards 0
        return below < position ? below + analysisBlockSamples : below;
    }
} // namespace

Orvo::Orvo (const juce::ValueTree& instanceNode)
    : instance (instanceNode), sensors (instanceNode), brains (instanceNode), actuators (instanceNode)
{
    updateCurrentDataTree();
    instance.setOnChildAdded ([this] { updateCurrentDataTree(); }, DVT::Instance::CurrentData);
    startTimer (publishIntervalMs);
}

Orvo::~Orvo()
{
    // Both callbacks use members, so neither may still arrive once these are destroyed.
    stopTimer();
    cancelPendingUpdate();
}

int64 Orvo::getTrackLatency() const
{
    return instance.getSourceType().value == SourceType::Master ? masterLookAheadSamples
                                                                : OrvoDefines::getTrackLatencyInSamplesFromPrefs();
}

void Orvo::process (const OrvoDefines::IOData& io)
{
    jassert (io.numSamples <= maxBlockSamples);
    const auto numInputs = (size_t) io.numInputChannels;

    // Comes before the rings are cleared or written, because it fetches the missed samples from
    // them.
    if (io.wentOnBefore > 0 && ! io.standingStill)
        analyzeWhatWentOn (io);

    // After a block of 512 samples, up to 2048 samples of drift are tolerated. Beyond that the
    // rings hold audio from another place on the timeline.
    if (std::abs (lastPosition + lastNumSamples - io.position) > longestDriftInBlocks * lastNumSamples)
        for (auto& ring : inputRings)
            ring.clear();

    // Comes before the delay below, which overwrites io.in.
    if (! io.standingStill)
        analyzeCompleteBlocks (io);

    for (size_t channel = 0; channel < numInputs; ++channel)
    {
        inputRings[channel].write (io.in[channel], io.numSamples);
        inputRings[channel].get ((int) trackLatency, io.in[channel], io.numSamples);
    }

    // Measured after the delay, so that it shows what the effects receive, and before the chain,
    // which overwrites these buffers.
    const auto inputDb = measurePeakDb (inputMeters, io.in, io.numInputChannels, io.numSamples);

    OrvoActuators::ProcessData delayed (io);
    // Break points are looked up where the delayed samples lie: at position 48000 with a latency
    // of 4800, that is 43200.
    delayed.position -= trackLatency;
    actuators.process (delayed);

    const auto outputDb = measurePeakDb (outputMeters, io.out, io.numOutputChannels, io.numSamples);

    lastNumSamples = io.numSamples;
    lastPosition = io.position;

    const std::scoped_lock lock (currentBlockMutex);
    currentBlock = { io.position - getLatency(), io.position, inputDb, outputDb, actuators.getReduction() };
}

/** The rings still hold the samples before these, which were not analysed: they are placed just before them. */
void Orvo::analyzeWhatWentOn (const OrvoDefines::IOData& io)
{
    // Of a longer stretch only the newest maxBlockSamples are analysed.
    const auto numSamples = std::min (io.wentOnBefore, maxBlockSamples);
    PerChannel<std::array<float, analysisBlockSamples>> samples;
    auto earlier = io;

    for (int done = 0; done < numSamples; done += earlier.numSamples)
    {
        earlier.numSamples = std::min (analysisBlockSamples, numSamples - done);
        earlier.position = io.position - numSamples + done;

        for (size_t channel = 0; channel < (size_t) io.numInputChannels; ++channel)
        {
            // The offset counts back from the newest sample. In chunks of 256, 600 samples are
            // fetched at offsets 344, 88 and 0, the last chunk holding 88.
            inputRings[channel].get (numSamples - done - earlier.numSamples, samples[channel].data(),
                                     earlier.numSamples);
            earlier.in[channel] = samples[channel].data();
        }

        analyzeCompleteBlocks (earlier);
    }
}

/** Where the samples do not go on from the staged ones, as after a jump or standing still, the analysis starts afresh
    at the next whole block: what lies before that on the timeline has not been heard. */
void Orvo::analyzeCompleteBlocks (const OrvoDefines::IOData& io)
{
    auto offset = 0;

    if (io.position != staged.start + staged.numSamples || io.numInputChannels != staged.numChannels)
    {
        const auto nextBlock = roundUpToBlock (io.position);
        staged.start = nextBlock;
        staged.numSamples = 0;
        staged.numChannels = io.numInputChannels;
        // With analysis blocks of 256, 128 samples at position 300 are all skipped, as the next
        // block starts at 512. The next call, at 428, skips 84 and stages 44.
        offset = (int) std::min (nextBlock - io.position, (int64) io.numSamples);
    }

    while (offset < io.numSamples)
    {
        const auto numSamples = std::min (analysisBlockSamples - staged.numSamples, io.numSamples - offset);

        for (size_t channel = 0; channel < (size_t) staged.numChannels; ++channel)
            std::copy_n (io.in[channel] + offset, numSamples, staged.samples[channel].data() + staged.numSamples);

        staged.numSamples += numSamples;
        offset += numSamples;

        if (staged.numSamples < analysisBlockSamples)
            break;

        OrvoSensors::InData block (io);
        block.startSample = staged.start;
        block.numSamples = analysisBlockSamples;
        block.channel = { staged.samples[0].data(), staged.samples[1].data() };
        sensors.analyze (block);

        staged.start += analysisBlockSamples;
        staged.numSamples = 0;
    }
}

void Orvo::setSampleRate (int sampleRate)
{
    // The tree is written in handleAsyncUpdate, on the message thread. A caller that already holds
    // the message lock gets that done before this returns.
    hostSampleRate = sampleRate;
    triggerAsyncUpdate();

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        handleUpdateNowIfNeeded();
}

void Orvo::handleAsyncUpdate()
{
    jassert (currentData != nullptr);

    if (currentData != nullptr)
        currentData->sampleRate = hostSampleRate;
}

void Orvo::beginExport (bool messageLockHeld)
{
    nonRealtime = true;

    // Without the message lock these steps are left out, and a pending sample rate arrives later
    // through the async update.
    if (messageLockHeld)
    {
        handleUpdateNowIfNeeded();
        sensors.flushRealtimeAnalysis();
        brains.setNonRealtime (true);
    }

    sensors.beginExport();
}

bool Orvo::endExport (juce::uint64 place)
{
    // The exchange lets just one caller end an export; a second one gets false.
    if (! nonRealtime.exchange (false))
        return false;

    sensors.endExport (place);
    return true;
}

void Orvo::handOverExport (juce::uint64 place)
{
    jassert (juce::MessageManager::existsAndIsLockedByCurrentThread());
    sensors.handOverExport (place);

    // If another export has begun by now, the brains stay as they are for it.
    if (! nonRealtime)
        brains.setNonRealtime (false);
}

void Orvo::updateCurrentDataTree()
{
    // Without the node currentData stays as it was, at first null, until the child is added and
    // this runs again.
    if (! instance.hasChildWithType (DVT::Instance::CurrentData))
        return;

    currentData = std::make_unique<CurrentDataDVT> (instance.getCurrentData());
    updateSampleRate();
    currentData->setOnPropertyChanged ([this] { updateSampleRate(); }, DVT::CurrentData::SampleRate);

    // A restored state brings the rate at which it was saved, and the host need not prepare us again.
    if (hostSampleRate != 0)
        triggerAsyncUpdate();
}

void Orvo::updateSampleRate()
{
    const auto sampleRate = currentData->sampleRate.get();

    for (auto* meters : { &inputMeters, &outputMeters })
        for (auto& meter : *meters)
            meter.setSampleRate (sampleRate);

    Logger::log ("Samplerate changed to " + juce::String (sampleRate));
}

void Orvo::timerCallback()
{
    // Unlocked before the tree is written, so that the audio thread waits for a copy at most and
    // not for the tree's listeners.
    std::unique_lock lock (currentBlockMutex);
    const auto block = currentBlock;
    lock.unlock();

    jassert (currentData != nullptr);

    if (currentData != nullptr)
        currentData->setBlock (block);
}
} // namespace OVM
