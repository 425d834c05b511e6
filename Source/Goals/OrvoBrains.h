// The part of an instance's engine that turns analyses into break points: one optimizer for each of its sound goals.
// Message thread, or a holder of its lock; getAnalysisCache() takes that lock itself.
#pragma once

#include "Core/OrvoDefines.h"
#include "State/AnalysisCache.h"
#include "State/ChannelInfoDVT.h"
#include "State/SoundGoalsDVT.h"

#include <list>

namespace OVM
{
class GoalOptimizer;

/** Which analysis, of the instance with which ID. */
using AnalysisUID = AnalysisModuleDVT::Cache::Key;

class OrvoBrains
{
public:
    struct TimeData
    {
        explicit TimeData (const OrvoDefines::IOData& io) : timeStamp (io.timeStamp), position (io.position) {}

        int64 timeStamp, position;
    };

    /** The first break points are written before it returns. */
    explicit OrvoBrains (juce::ValueTree instanceNode);
    ~OrvoBrains();

    /** Offline, every update runs at once on the thread that causes it. Going offline finishes the pending ones, so
        that an export neither starts on a stale curve nor changes to another on its way.
    */
    void setNonRealtime (bool offline);

    /** Brings every curve up to date with what has been asked for so far, on this thread. */
    void finishPendingUpdates();

    /** The optimizers follow the tree, and need nothing from the audio thread. */
    void update (const TimeData&) {}

    void reloadSiblingAnalyzers();

    /** The refreshed cache that all instances share. Null when there is no such analysis, or when the job is asked to
        stop while it waits for the message lock.
    */
    static std::shared_ptr<AnalysisModuleDVT::Cache> getAnalysisCache (AnalysisUID, juce::ThreadPoolJob*);

    /** `since` is a time of Clock::uniqueNow(). With `updateFirst` all caches are refreshed, not just those up to the
        first that changed.
    */
    static bool didAnalysisCacheChangeForIDsSince (std::vector<AnalysisUID> own, std::vector<AnalysisUID> siblings,
                                                   int64 since, bool updateFirst);

    /** When a value of the analysis last changed; nothing when there is no such analysis. */
    static std::optional<int64> getLastChange (AnalysisUID);

private:
    class GlobalAnalysisCacheHolder;

    void rebuildSoundGoals();
    void dropSoundGoals();
    void rebuildChannelInfo();
    void rebuildGoalOptimizers();
    void addGoalOptimizer (const SoundGoalModuleDVT&);
    void rebuildSiblingInstances();
    void rebuildSiblingChannelInfos();
    void rebuildSiblingAnalyses();
    void eraseOwnCaches();

    InstanceDVTNoFields instance;
    InstanceDVTNoFields neighbourhood; ///< one wrapper for both would hear each of the instance's changes twice
    std::unique_ptr<SoundGoalsDVT> soundGoals;
    std::unique_ptr<ChannelInfoDVT> channelInfo;

    // These are kept for their callbacks only.
    std::list<InstanceDVTNoFields> siblingInstances;
    std::list<ChannelInfoDVT> siblingChannelInfos;
    std::list<AnalysisDVT> siblingAnalyses;

    std::vector<std::unique_ptr<GoalOptimizer>> goalOptimizers;
    bool nonRealtime = false;

    JUCE_DECLARE_NON_COPYABLE (OrvoBrains)
};
} // namespace OVM
