// A copy of one instance's analysis series, which optimizers read without the message lock.
// Any thread but the audio thread.
#pragma once

#include "State/AnalysisDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class AnalysisModuleDVT::Cache
{
public:
    /** Which module, of the instance with which ID. */
    using Key = std::pair<AnalysisModuleType::Type, int64>;

    struct TimeStampedValue
    {
        double value = 0.0;
        int64 timeStamp = 0;
    };

    /** Blocks with their start samples. */
    using Values = std::vector<std::pair<int64, TimeStampedValue>>;

    /** Call it with the message lock held. A job that passes itself can be stopped, as in updateCache(). */
    Cache (const juce::ValueTree& instanceNode, Key, const Choice<SourceType::Type>&,
           juce::ThreadPoolJob* job = nullptr);

    /** Merges the blocks that are new, or starts afresh if a restore has replaced the module's node. Takes the message
        lock, and changes nothing if the job is asked to stop while it waits for that.
    */
    void updateCache (juce::ThreadPoolJob* job);

    const InstanceDVTNoFields instance;
    const Key key;

    std::mutex mutex; ///< guards the fields below
    Choice<SourceType::Type> sourceType;
    Values values;               ///< sorted; in one piece, so that a reader has copied an hour in under a millisecond
    int64 lastReadTimeStamp = 0; ///< of the newest block merged

    /** Clock::uniqueNow() at the last merge that changed `values`. The block's own stamp would hide a change that
        was analysed before an optimizer's last update but written after it.
    */
    int64 lastChangeTimeStamp = 0;

private:
    struct Reading;

    std::optional<Reading> read (juce::ThreadPoolJob*);
    void merge (Reading&);
    bool mergeValues (Values& blocks);

    juce::ValueTree mergedModule; ///< the node that `values` came from
    int64 lastMergedReading = 0;
    int64 numReadings = 0; ///< guarded by the message lock
};
} // namespace OVM
