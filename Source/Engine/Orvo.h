// One instance's engine: hands the input to the sensors, delays it by the look-ahead, runs the effects and meters it.
// Lives on the message thread (or under its lock); process() is for the audio thread, and the setters are for the
// host's threads while no block is being processed.
#pragma once

#include "Effects/OrvoActuators.h"
#include "Engine/PPMMeter.h"
#include "Engine/RingBuffer.h"
#include "Goals/OrvoBrains.h"
#include "Sensors/OrvoSensors.h"
#include "State/CurrentDataDVT.h"

namespace OVM
{
class Orvo : private juce::Timer, private juce::AsyncUpdater
{
public:
    static constexpr int maxBlockSamples = 65536;

    explicit Orvo (const juce::ValueTree& instanceNode);
    ~Orvo() override;

    /** The samples must be finite. */
    void process (const OrvoDefines::IOData&);

    /** The look-ahead and the effects' own delay, in samples. */
    int64 getLatency() const { return trackLatency + actuators.getLatency(); }

    void setSampleRate (int sampleRate);

    /** From now on the analysis queues up, for handOverExport(). With the message lock, the curves are brought up to
        date first, so that the export neither starts on stale ones nor changes to others on its way. Any thread. */
    void beginExport (bool messageLockHeld);

    /** Sets the export's analysis aside under its place in the order of the instance's waiting work, and waits for
        nothing. Returns whether an export has ended. Any thread. */
    bool endExport (juce::uint64 place);

    bool isExporting() const { return nonRealtime; }

    /** Writes what the export of that place has analysed, and lets the optimizers work in the background again unless
        another export has begun since. Keeps it for copyUnwritten() until dropExport(). Need the message lock. */
    void handOverExport (juce::uint64 place);
    void dropExport (juce::uint64 place) { sensors.dropExport (place); }

    /** Brings the curves up to date with every analysis that the optimizers have heard of. Needs the message lock. */
    void finishPendingUpdates() { brains.finishPendingUpdates(); }

    /** What the ended exports from that place on and the export that runs have analysed, and is not yet written: for
        a save that cannot wait for it. With an end place, of the ended exports before it only. Any thread. */
    auto copyUnwritten (juce::uint64 firstPlace, std::optional<juce::uint64> endPlace = {})
    {
        return sensors.copyUnwritten (firstPlace, endPlace);
    }

private:
    template <typename T>
    using PerChannel = std::array<T, OrvoDefines::maxChannels>;

    int64 getTrackLatency() const;
    void analyzeWhatWentOn (const OrvoDefines::IOData&);
    void analyzeCompleteBlocks (const OrvoDefines::IOData&);
    void updateCurrentDataTree();
    void updateSampleRate();
    void handleAsyncUpdate() override;
    void timerCallback() override;

    InstanceDVTNoFields instance;
    const int64 trackLatency = getTrackLatency();
    std::unique_ptr<CurrentDataDVT> currentData;
    std::atomic<int> hostSampleRate { 0 };

    std::mutex currentBlockMutex; ///< held only to copy the block
    CurrentDataDVT::Block currentBlock;

    std::atomic<bool> nonRealtime { false };
    int64 lastPosition = 0;
    int lastNumSamples = 0;

    OrvoSensors sensors;
    OrvoBrains brains;
    OrvoActuators actuators;

    PerChannel<RingBuffer<maxBlockSamples>> inputRings;

    /** The analysis block being filled, with what the timeline has there: never with what the host sends while its
        transport stands still, which the rings, as the audio's delay, have to hold. */
    struct Staged
    {
        int64 start = 0;
        int numSamples = 0, numChannels = -1;
        PerChannel<std::array<float, OrvoDefines::analysisBlockSamples>> samples {};
    } staged;
    PerChannel<PPMMeter> inputMeters, outputMeters;
};
} // namespace OVM
