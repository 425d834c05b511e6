// An instance's analyzers, rebuilt whenever its analysis nodes change.
// Lives on the message thread (or under its lock); analyze(), beginExport(), endExport() and copyUnwritten() are for
// the audio and host threads.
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

    /** These two wait for nothing but the analyzers' swaps. What an export has analysed waits, under its place in the
        order of the instance's waiting work, for handOverExport(). */
    void beginExport();
    void endExport (juce::uint64 place);

    /** Writes what the export of that place has analysed, and keeps it for copyUnwritten() until dropExport().
        Need the message lock. */
    void handOverExport (juce::uint64 place);
    void dropExport (juce::uint64 place);

    /** What each analyzer has not yet written of the ended exports from that place on and of the export that runs,
        oldest first; with an end place, of the ended exports before it only. Any thread. */
    std::vector<std::pair<AnalysisModuleType::Type, std::vector<AnalysisBlockDVT::Block>>>
    copyUnwritten (juce::uint64 firstPlace, std::optional<juce::uint64> endPlace = {});

    /** Writes now what the timers would write next. Needs the message lock. */
    void flushRealtimeAnalysis();

private:
    void rebuildAnalysisTree();
    void rebuildAnalyzers();

    std::mutex mutex; ///< `analyzers` changes under this and the message lock, so either suffices to use it
    InstanceDVTNoFields instance;
    std::shared_ptr<AnalysisDVT> analysis;
    std::vector<std::shared_ptr<AudioAnalyzer>> analyzers;
    bool nonRealtime = false; ///< guarded by `mutex`

    JUCE_DECLARE_NON_COPYABLE (OrvoSensors)
};
} // namespace OVM
