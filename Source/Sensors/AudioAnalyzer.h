// The base of the analyzers: carries their results from the audio thread into one analysis module.
// Lives on the message thread (or under its lock); analyze() is for the audio thread; beginExport(), endExport() and
// copyUnwritten() are for any thread.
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

    /** From now on the results only queue up. */
    void beginExport();

    /** Sets what the export has analysed aside, under the export's place in the order of the instance's waiting
        work, for handOverExport(). Takes no lock but the queues': the audio thread may be the one that sees an export
        end. Allocates nothing unless many ended exports wait. */
    void endExport (juce::uint64 place);

    /** Writes what the export of that place has analysed, in place of the blocks with the same start samples, and
        keeps it for copyUnwritten() until dropExport(). Needs the message lock. */
    void handOverExport (juce::uint64 place);
    void dropExport (juce::uint64 place);

    /** Writes the blocks of real-time play now, as the timer would next. Needs the message lock. */
    void pushQueueToTree();

    /** The blocks of an ended export do not change again, so a save can read them outside the analyzer's locks. */
    using SharedBlocks = std::shared_ptr<const std::vector<AnalysisBlockDVT::Block>>;

    /** What the ended exports from that place on, and the export that runs, have analysed and not yet written; with
        no ended export to give, nothing of real-time play. Oldest first, for a save that cannot wait for them. With
        an end place, only the ended exports before it: what the instance has when the step of that place is done. */
    std::vector<SharedBlocks> copyUnwritten (juce::uint64 firstPlace, std::optional<juce::uint64> endPlace) const;

    AnalysisModuleType::Type getModuleType() const { return moduleType; }

    /** Takes over what the other has analysed and not yet written: a restore rebuilds the analyzers, and may have
        waited for the message thread while an export went on. */
    void takeQueuesFrom (AudioAnalyzer& older);

protected:
    /** Never drops a block. It allocates only offline, or when the message thread stalls for many seconds. */
    void pushAnalysisData (AnalysisBlockDVT::Block);

    juce::int16 getHash (const OrvoSensors::InData&) const;

private:
    using Queue = std::vector<AnalysisBlockDVT::Block>;

    struct EndedExport
    {
        juce::uint64 place = 0;
        SharedBlocks blocks;
    };

    static Queue makeQueue();
    void write (const Queue&, bool replaceInPlace);
    void makeRoomForTheNextExport();
    void timerCallback() override;

    const AnalysisModuleType::Type moduleType;

    mutable std::mutex mutex; ///< guards the five below; the audio thread's for an append
    Queue queue = makeQueue();

    /** What the end of an export takes, so that the audio thread allocates nothing there. The message thread makes
        new ones once an export is handed over: until then, another export's end allocates, and its play too. */
    Queue spare = makeQueue();
    std::shared_ptr<Queue> spareHolder = std::make_shared<Queue>();

    bool nonRealtime = false;
    int64 lastTimeStamp = 0; ///< of the newest block queued

    /** Taken after `mutex`, and by the audio thread only where an export ends. Real-time blocks wait behind these. */
    mutable std::mutex endedMutex;
    std::vector<EndedExport> ended;

    AnalysisModuleDVTWriter writer;
};
} // namespace OVM
