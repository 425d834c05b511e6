// An instance's analyzers, rebuilt whenever its analysis nodes change.
// Lives on the message thread (or under its lock); analyze() and setNonRealtime() are for the audio and host threads.
#pragma once

#include "Core/OrvoDefines.h"
#include "State/AnalysisDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class AudioAnalyzer;

class OrvoSensors
{
public:
    /** One analysis block of the input, aligned to the host's timeline. */
    struct InData
    {
        InData() = default;
        explicit InData (const OrvoDefines::IOData&);

        int64 timeStamp = 0, startSample = 0;
        int numSamples = 0, numChannels = 0;
        OrvoDefines::Channels channel {};
    };

    explicit OrvoSensors (const juce::ValueTree& instanceNode);

    void analyze (const InData&);

    /** Waits for nothing but the analyzers' swaps. What an export has analysed waits for handOverExport(). */
    void setNonRealtime (bool offline);

    /** Writes what the ended exports have analysed, unless another has begun since. Needs the message lock. */
    void handOverExport (bool evenDuringExport = false);

    /** Writes now what the timers would write next. Needs the message lock. */
    void flushRealtimeAnalysis();

private:
    void rebuildAnalysisTree();
    void rebuildAnalyzers();

    std::mutex mutex; ///< `analyzers` changes under this and the message lock, so either suffices to use it
    InstanceDVTNoFields instance;
    std::shared_ptr<AnalysisDVT> analysis;
    std::vector<std::shared_ptr<AudioAnalyzer>> analyzers;
    std::atomic<bool> nonRealtime { false };

    JUCE_DECLARE_NON_COPYABLE (OrvoSensors)
};
} // namespace OVM
