// The base of the analyzers: carries their results from the audio thread into one analysis module.
// Lives on the message thread (or under its lock); analyze() is for the audio thread, setNonRealtime() for any thread.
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

    /** Offline the results only queue up. The change back to real time sets them aside for handOverExport(), and
        takes no lock but the queue's: the audio thread may be the one that sees an export end. */
    void setNonRealtime (bool offline);

    /** Writes what the exports since the last hand-over have analysed, in place of the blocks with the same start
        samples. An export that has begun since keeps them, and hands them over with its own, unless
        `evenDuringExport`. Needs the message lock. */
    void handOverExport (bool evenDuringExport = false);

    /** Writes the blocks of real-time play now, as the timer would next. Needs the message lock. */
    void pushQueueToTree();

    /** Takes over what the other has analysed and not yet written: a restore rebuilds the analyzers, and may have
        waited for the message thread while an export went on. */
    void takeQueuesFrom (AudioAnalyzer& older);

protected:
    /** Never drops a block. It allocates only offline, or when the message thread stalls for many seconds. */
    void pushAnalysisData (AnalysisBlockDVT::Block);

    juce::int16 getHash (const OrvoSensors::InData&) const;

private:
    using Queue = std::vector<AnalysisBlockDVT::Block>;

    static Queue makeQueue();
    void write (const Queue&, bool replaceInPlace);
    void timerCallback() override;

    std::mutex mutex; ///< guards the three below
    Queue queue = makeQueue();
    Queue exported = makeQueue(); ///< of ended exports, until they are handed over: real-time blocks wait behind them
    bool nonRealtime = false;

    AnalysisModuleDVTWriter writer;
};
} // namespace OVM
