// An instance's analyzers, rebuilt whenever its analysis nodes change.
// Lives on the message thread (or under its lock); analyze() is for the audio thread, setNonRealtime() for the host's.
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

    /** The change back to real time waits for the message lock, to write what the export has analysed. */
    void setNonRealtime (bool offline);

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
