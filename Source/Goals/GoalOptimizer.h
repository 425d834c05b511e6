// The base of the five optimizers: follows what a goal's break points depend on, and decides when they are computed
// and on which thread.
//
// The message lock guards all of it. Only updateBreakPoints() may run without, on the optimizer's own thread.
#pragma once

#include "Core/JobMessageLock.h"
#include "Goals/OrvoBrains.h"
#include "Goals/Series.h"
#include "State/AudioEffectDVT.h"
#include "State/CurrentDataDVT.h"

namespace OVM
{
class GoalOptimizer
{
public:
    enum class ForceUpdateAndSynchronous
    {
        Yes,
        No ///< only if an analysis has changed, and in the background unless offline
    };

    GoalOptimizer (juce::ValueTree soundGoalModuleNode, std::set<SourceType::Type> siblingSourceTypes = {},
                   std::vector<Choice<SoundGoalType::Type>> secondaryGoals = {});
    virtual ~GoalOptimizer() = default;

    void triggerBreakPointsUpdate (ForceUpdateAndSynchronous);

    /** Runs an update that has been asked for and not completed, on this thread. */
    void finishPendingUpdate();

    void setNonRealtime (bool offline) { nonRealtime = offline; }

    /** Call it whenever the siblings, their analyses' nodes or anyone's activity may have changed. */
    void reloadSiblingAnalyzers();

    const SoundGoalModuleDVT& getSoundGoalModule() const { return soundGoalModule; }

protected:
    using JobStatus = juce::ThreadPoolJob::JobStatus;

    /** Computes the break points and ends with writeBreakPoints(). Never runs twice at a time. */
    virtual JobStatus updateBreakPoints() = 0;

    /** Stops the updates and waits for the running one. A derived destructor calls it first. */
    void cleanupBeforeShutDown() { stopUpdates(); }

    /** The function's result, or nothing if the update is asked to stop while it waits for the lock. */
    template <typename Function>
    auto withMessageLock (Function function) const -> std::optional<decltype (function())>
    {
        const JobMessageLock lock (currentJob.load());
        return lock.lockWasGained() ? std::optional (function()) : std::nullopt;
    }

    // These need the message lock.
    int getPresetIndex() const { return soundGoalModule.presetIndex; }
    int getSecondaryPresetIndex (Choice<SoundGoalType::Type>) const;
    Choice<SourceType::Type> getSourceType() const { return soundGoalModule.belongsToSourceType; }
    std::shared_ptr<AudioEffectDVT> getAudioEffectTree (AudioEffectType::Type) const;

    // These are for updateBreakPoints(), and take the locks that they need for as short as they can.
    int getSampleRate() const { return inputs->sampleRate; }
    Series getOwnLoudnessSeries() const;
    std::vector<Series> getSiblingLoudnessSeries() const;
    float getOwnLoudness (float targetDb) const;
    void writeBreakPoints (AudioEffectType::Type, BreakPointMap);

private:
    class BreakPointUpdateJob;

    /** An analysis, of this instance or a sibling, whose writes start updates. */
    struct FollowedAnalysis
    {
        FollowedAnalysis (const juce::ValueTree& instanceNode, const juce::ValueTree& moduleNode)
            : owner (instanceNode), module (moduleNode)
        {
        }

        AnalysisUID getUID() const { return { module.type.get().value, owner.id }; }
        bool operator== (const FollowedAnalysis& other) const
        {
            return module.getRawTree() == other.module.getRawTree();
        }

        InstanceDVT owner;
        AnalysisModuleDVT module;
    };

    using FollowedAnalyses = std::list<FollowedAnalysis>;
    using LastChanges = std::map<AnalysisUID, int64>;

    /** All that an update's result depends on. */
    struct Inputs
    {
        std::vector<int> presetIndices;
        int sampleRate;
        LastChanges own, siblings;

        bool operator== (const Inputs&) const = default;
    };

    static void follow (FollowedAnalyses&, const juce::ValueTree& instanceNode, DorvaneValueTree::Callback onWrite);
    static std::vector<AnalysisUID> getUIDs (const FollowedAnalyses&);
    static LastChanges getLastChanges (const std::vector<AnalysisUID>&);

    void followPreset (SoundGoalModuleDVT&);
    void loadSecondaryModule (Choice<SoundGoalType::Type>);
    void loadAnalyzers();
    void updateAnalyzers();
    void loadAudioEffects();
    void updateAudioEffects();
    void loadCurrentData();

    std::vector<AnalysisUID> getOwnAnalysisUIDs() const { return getUIDs (ownAnalysisModules); }
    std::vector<AnalysisUID> getSiblingAnalysisUIDs() const { return getUIDs (siblingAnalysisModules); }
    std::vector<juce::ValueTree> getActiveSiblings() const;
    bool isActive() const { return instance.getWithFields().recalcAndGetIsActive(); }
    bool wasRemoved (const FollowedAnalysis&) const;
    bool isMissingFromCurve (const FollowedAnalysis&) const;

    void addBreakPointUpdateJob (bool synchronous);
    void stopUpdates();
    JobStatus runUpdate();
    bool beginUpdate();
    Inputs readInputs() const;
    std::vector<Series> copyLoudness (const LastChanges&) const;

    SoundGoalModuleDVT soundGoalModule;
    InstanceDVTNoFields instance;
    const std::set<SourceType::Type> siblingSourceTypes;
    std::list<SoundGoalModuleDVT> secondaryModules;
    std::unique_ptr<AnalysisDVT> analysis;
    std::unique_ptr<EffectsDVT> effects;
    std::unique_ptr<CurrentDataDVT> currentData;
    FollowedAnalyses ownAnalysisModules, siblingAnalysisModules;
    std::map<AudioEffectType::Type, std::shared_ptr<AudioEffectDVT>> audioEffects;

    bool nonRealtime = false;
    int64 lastUpdate = 0;     ///< Clock::uniqueNow() at the last trigger
    bool isUpdateDue = false; ///< one was asked for after the latest began

    // Changed under the lock, and only by an update or while none runs. So an update reads them without it.
    std::optional<Inputs> inputs;  ///< of the latest update; none while the effect plays a restored curve
    bool isWritten = false;        ///< whether the effect has taken the result for `inputs`
    BreakPointMap lastBreakPoints; ///< what the effect took last

    std::atomic<juce::ThreadPoolJob*> currentJob { nullptr };
    juce::ThreadPool threadPool { 1 };

    JUCE_DECLARE_NON_COPYABLE (GoalOptimizer)
};
} // namespace OVM
