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

    if (std::abs (lastPosition + lastNumSamples - io.position) > longestDriftInBlocks * lastNumSamples)
    {
        resetPosition = io.position;

        for (auto& ring : inputRings)
            ring.clear();
    }

    for (size_t channel = 0; channel < numInputs; ++channel)
        inputRings[channel].write (io.in[channel], io.numSamples);

    if (! io.standingStill)
        analyzeCompleteBlocks (io);

    for (size_t channel = 0; channel < numInputs; ++channel)
        inputRings[channel].get ((int) trackLatency, io.in[channel], io.numSamples);

    const auto inputDb = measurePeakDb (inputMeters, io.in, io.numInputChannels, io.numSamples);

    OrvoActuators::ProcessData delayed (io);
    delayed.position -= trackLatency;
    actuators.process (delayed);

    const auto outputDb = measurePeakDb (outputMeters, io.out, io.numOutputChannels, io.numSamples);

    lastNumSamples = io.numSamples;
    lastPosition = io.position;

    const std::scoped_lock lock (currentBlockMutex);
    currentBlock = { io.position - getLatency(), io.position, inputDb, outputDb, actuators.getReduction() };
}

void Orvo::analyzeCompleteBlocks (const OrvoDefines::IOData& io)
{
    OrvoSensors::InData block (io);
    block.numSamples = analysisBlockSamples;
    block.channel = { analysisBuffers[0].data(), analysisBuffers[1].data() };

    const auto end = io.position + io.numSamples;

    for (auto start = io.position / analysisBlockSamples * analysisBlockSamples; start + analysisBlockSamples <= end;
         start += analysisBlockSamples)
    {
        if (start < resetPosition)
            continue;

        for (size_t channel = 0; channel < (size_t) block.numChannels; ++channel)
            inputRings[channel].get ((int) (end - start) - analysisBlockSamples, block.channel[channel],
                                     analysisBlockSamples);

        block.startSample = start;
        sensors.analyze (block);
    }
}

void Orvo::setSampleRate (int sampleRate)
{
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

    if (messageLockHeld)
    {
        handleUpdateNowIfNeeded();
        sensors.flushRealtimeAnalysis();
        brains.setNonRealtime (true);
    }

    sensors.setNonRealtime (true);
}

bool Orvo::endExport()
{
    if (! nonRealtime.exchange (false))
        return false;

    sensors.setNonRealtime (false);
    return true;
}

void Orvo::handOverExport (bool evenDuringExport)
{
    jassert (juce::MessageManager::existsAndIsLockedByCurrentThread());

    if (nonRealtime && ! evenDuringExport)
        return;

    sensors.handOverExport (evenDuringExport);

    if (! nonRealtime)
        brains.setNonRealtime (false);
}

void Orvo::updateCurrentDataTree()
{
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
    std::unique_lock lock (currentBlockMutex);
    const auto block = currentBlock;
    lock.unlock();

    jassert (currentData != nullptr);

    if (currentData != nullptr)
        currentData->setBlock (block);
}
} // namespace OVM
