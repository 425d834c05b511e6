// The base of the analyzers: carries their results from the audio thread into one analysis module.
// Lives on the message thread (or under its lock); analyze() is for the audio thread, setNonRealtime() for the host's.
#pragma once

#include "Sensors/OrvoSensors.h"
#include "State/AnalysisModuleDVTWriter.h"

namespace OVM
{
class AudioAnalyzer : private juce::Timer
{
public:
    explicit AudioAnalyzer (const juce::ValueTree& analysisModuleNode);
    ~AudioAnalyzer() override;

    virtual void analyze (const OrvoSensors::InData&) = 0;

    /** Offline the results only queue up. The change back to real time writes them all at once. */
    void setNonRealtime (bool offline);

    void pushQueueToTree (bool replaceInPlace);

protected:
    /** Never drops a block. It allocates only offline, or when the message thread stalls for many seconds. */
    void pushAnalysisData (AnalysisBlockDVT::Block);

    juce::int16 getHash (const OrvoSensors::InData&) const;

private:
    using Queue = std::vector<AnalysisBlockDVT::Block>;

    static Queue makeQueue();
    void timerCallback() override;

    std::mutex mutex; ///< guards `queue`
    Queue queue = makeQueue();
    bool nonRealtime = false;
    AnalysisModuleDVTWriter writer;
};
} // namespace OVM
