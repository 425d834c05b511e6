/*
 * Keeps one goal's break points in step with its presets, the sample rate and the analyses of its
 * own instance and of chosen siblings. Callbacks from the trees lead to addBreakPointUpdateJob(),
 * which runs the update at once or queues it on the thread pool. An update takes a snapshot into
 * inputs under the message lock, lets the derived class compute from it in updateBreakPoints(),
 * and takes the lock again in writeBreakPoints(). Code that replaces what a running job reads has
 * to call stopUpdates() first.
 */
#include "Goals/GoalOptimizer.h"

#include "Core/Clock.h"

namespace OVM
{
namespace
{
    // A restored project can hold anything. These bounds keep the arithmetic from overflowing or taking for ever.
    constexpr int highestSampleRate = 768000;
    // Even the distance between the two ends, 2^61, fits into an int64 with room to spare.
    constexpr int64 farthestPosition = int64 { 1 } << 60;

    int getUsableSampleRate (int stored)
    {
        // A stored 0 or -44100 gives the design rate, and 1000000 gives 768000.
        return stored > 0 ? std::min (stored, highestSampleRate) : OrvoDefines::designSampleRate;
    }

    // Holds the cache's mutex for the copying only, so that the long computation on the series
    // keeps no writer waiting.
    Series copySeries (AnalysisModuleDVT::Cache& cache)
    {
        const std::scoped_lock lock (cache.mutex);
        Series series;
        series.reserve (cache.values.size());
        auto firstFreePosition = -farthestPosition;

        for (const auto& [position, block] : cache.values)
        {
            // Keeps the series free of overlaps: after a block at 0, one at blockSamples / 2 is
            // dropped and one at blockSamples is kept. As the first free position starts at the
            // lower bound, the same test also drops what lies below it.
            if (position < firstFreePosition || position > farthestPosition)
                continue;

            series.push_back ({ position, static_cast<float> (block.value) });
            firstFreePosition = position + blockSamples;
        }

        return series;
    }
} // namespace

class GoalOptimizer::BreakPointUpdateJob : public juce::ThreadPoolJob
{
public:
    explicit BreakPointUpdateJob (GoalOptimizer& optimizer) : ThreadPoolJob ("BreakPointUpdateJob"), owner (optimizer)
    {
    }

    JobStatus runJob() override
    {
        owner.currentJob = this;
        // The pool deletes the job after its run, so the pointer must be gone on every way out. A
        // synchronous update later finds null there.
        const juce::ScopeGuard forget { [this] { owner.currentJob = nullptr; } };
        return owner.runUpdate();
    }

private:
    GoalOptimizer& owner;
};

// The loaders start no update here, because updateAudioEffects() finds no earlier effects on its
// first call. That matters, as updateBreakPoints() belongs to the derived class, which is not yet
// built.
GoalOptimizer::GoalOptimizer (juce::ValueTree soundGoalModuleNode, std::set<SourceType::Type> wantedSiblings,
                              std::vector<Choice<SoundGoalType::Type>> secondaryGoals)
    : soundGoalModule (soundGoalModuleNode),
      instance (soundGoalModuleNode.getParent().getParent()),
      siblingSourceTypes (std::move (wantedSiblings))
{
    for (const auto& goal : secondaryGoals)
        loadSecondaryModule (goal);

    loadAnalyzers();
    loadAudioEffects();
    loadCurrentData();

    instance.setOnChildAdded ([this] { loadAnalyzers(); }, DVT::Instance::Analysis);
    instance.setOnChildAdded ([this] { loadAudioEffects(); }, DVT::Instance::Effects);
    instance.setOnChildAdded ([this] { loadCurrentData(); }, DVT::Instance::CurrentData);
    followPreset (soundGoalModule);
}

//==============================================================================
void GoalOptimizer::followPreset (SoundGoalModuleDVT& module)
{
    module.setOnPropertyChanged ([this] { triggerBreakPointsUpdate (ForceUpdateAndSynchronous::Yes); },
                                 DVT::SoundGoalModule::PresetIndex);
}

void GoalOptimizer::loadSecondaryModule (Choice<SoundGoalType::Type> goal)
{
    auto modules = SoundGoalsDVT (instance.getSoundGoals()).getActiveModules();
    std::erase_if (modules, [&] (const auto& node) { return SoundGoalModuleDVT (node).type.get() != goal; });
    jassert (! modules.empty());

    // If several active modules have that goal, the last one counts.
    if (! modules.empty())
        followPreset (secondaryModules.emplace_back (modules.back()));
}

void GoalOptimizer::loadAnalyzers()
{
    analysis = std::make_unique<AnalysisDVT> (instance.getAnalysis());
    updateAnalyzers();
    analysis->setOnChildAdded ([this] { updateAnalyzers(); });
}

void GoalOptimizer::updateAnalyzers()
{
    ownAnalysisModules.clear();
    follow (ownAnalysisModules, instance.getRawTree(),
            [this] { triggerBreakPointsUpdate (ForceUpdateAndSynchronous::No); });
}

void GoalOptimizer::loadAudioEffects()
{
    effects = std::make_unique<EffectsDVT> (instance.getEffects());
    updateAudioEffects();
    effects->setOnChildAdded ([this] { updateAudioEffects(); });
}

void GoalOptimizer::updateAudioEffects()
{
    // The job reads the effects, the inputs and the last curve without the message lock, so it
    // must have ended before they change. Clearing the inputs makes the next update compute again,
    // and clearing the last curve lets it reach the new effects even if it comes out the same.
    stopUpdates();
    inputs.reset();
    lastBreakPoints.clear();

    const auto hadEffects = ! audioEffects.empty();
    audioEffects.clear();

    if (effects->getRawTree().isValid())
        for (const auto& node : effects->getActiveAudioEffects())
            if (auto effect = std::make_shared<AudioEffectDVT> (node);
                effect->belongsToSoundGoal.get() == soundGoalModule.type.get())
                audioEffects[effect->type.get().value] = effect;

    // A restore brings the effects after the goals. Their curve stays: the siblings that it was computed with may not
    // have been restored yet.
    if (hadEffects)
        triggerBreakPointsUpdate (ForceUpdateAndSynchronous::Yes);
}

void GoalOptimizer::loadCurrentData()
{
    currentData = std::make_unique<CurrentDataDVT> (instance.getCurrentData());
    currentData->setOnPropertyChanged ([this] { triggerBreakPointsUpdate (ForceUpdateAndSynchronous::Yes); },
                                       DVT::CurrentData::SampleRate);
}

//==============================================================================
void GoalOptimizer::follow (FollowedAnalyses& list, const juce::ValueTree& instanceNode,
                            DorvaneValueTree::Callback onWrite)
{
    const AnalysisDVT analyses (InstanceDVTNoFields (instanceNode).getAnalysis());
    const auto types = analyses.getModuleTypes();

    // The set makes sure that a type listed twice is followed once, or each write would call back
    // twice.
    for (const auto type : std::set (types.begin(), types.end()))
        list.emplace_back (instanceNode, analyses.getModule (type))
            .module.setOnPropertyChanged (onWrite, DVT::AnalysisModule::MostRecentTimeStamp);
}

std::vector<AnalysisUID> GoalOptimizer::getUIDs (const FollowedAnalyses& list)
{
    std::vector<AnalysisUID> uids (list.size());
    std::ranges::transform (list, uids.begin(), &FollowedAnalysis::getUID);
    return uids;
}

// An analysis without a last change is left out. When one disappears, the map therefore differs
// from the earlier one, and the inputs no longer compare as equal.
auto GoalOptimizer::getLastChanges (const std::vector<AnalysisUID>& uids) -> LastChanges
{
    LastChanges changes;

    for (const auto& uid : uids)
        if (const auto lastChange = OrvoBrains::getLastChange (uid))
            changes[uid] = *lastChange;

    return changes;
}

std::vector<juce::ValueTree> GoalOptimizer::getActiveSiblings() const
{
    auto siblings = isActive() ? instance.getSiblings() : std::vector<juce::ValueTree>();
    std::erase_if (siblings, [] (const auto& node) { return ! InstanceDVT (node).recalcAndGetIsActive(); });
    return siblings;
}

void GoalOptimizer::reloadSiblingAnalyzers()
{
    if (siblingSourceTypes.empty())
        return;

    // The old list is kept for comparison: it shows below which siblings have gone and which are
    // new.
    const auto before = std::exchange (siblingAnalysisModules, {});

    for (const auto& node : getActiveSiblings())
        if (siblingSourceTypes.contains (InstanceDVTNoFields (node).getSourceType().value))
            follow (siblingAnalysisModules, node, [this] { addBreakPointUpdateJob (false); });

    // The host may be closing the project, and then the curve must stay whole. If it is just this track that went,
    // the next change or the next export takes it out of the curve.
    if (std::ranges::any_of (before, [this] (const auto& sibling) { return wasRemoved (sibling); }))
    {
        // Asks the running job to stop but does not wait for it. The due flag leaves the work to
        // finishPendingUpdate().
        threadPool.removeAllJobs (true, 0);
        isUpdateDue = true;
    }

    // Hosts restore and prepare their instances one by one, so an update can have come too early for this sibling.
    const auto isNewAndMissing = [&] (const FollowedAnalysis& sibling)
    { return std::ranges::find (before, sibling) == before.end() && isMissingFromCurve (sibling); };

    if (std::ranges::any_of (siblingAnalysisModules, isNewAndMissing))
        addBreakPointUpdateJob (false);
}

bool GoalOptimizer::wasRemoved (const FollowedAnalysis& sibling) const
{
    // A sibling that has only become inactive still has the same parent, and so does not count as
    // removed.
    return sibling.owner.getRawTree().getParent() != instance.getRawTree().getParent();
}

bool GoalOptimizer::isMissingFromCurve (const FollowedAnalysis& sibling) const
{
    // Before the first update there is no curve to be missing from, and that update will read the
    // siblings by itself.
    if (! inputs)
        return false;

    const auto used = inputs->siblings.find (sibling.getUID());
    // A sibling whose analysis has changed since the snapshot counts as missing too.
    return used == inputs->siblings.end() || used->second != OrvoBrains::getLastChange (used->first);
}

//==============================================================================
void GoalOptimizer::triggerBreakPointsUpdate (ForceUpdateAndSynchronous force)
{
    // Has to be asked before lastUpdate moves on, or the change that led here would look old.
    const auto changed = OrvoBrains::didAnalysisCacheChangeForIDsSince (getOwnAnalysisUIDs(), getSiblingAnalysisUIDs(),
                                                                        lastUpdate, true);
    const auto isForced = force == ForceUpdateAndSynchronous::Yes;
    lastUpdate = Clock::uniqueNow();

    if (isForced || changed)
        addBreakPointUpdateJob (isForced);
}

void GoalOptimizer::finishPendingUpdate()
{
    // A voice that was inactive when it was deleted has gone unnoticed.
    const auto isGone = [] (const auto& sibling) { return ! OrvoBrains::getLastChange (sibling.first); };

    // Inputs that are not written belong to an update that began but was stopped before its curve
    // reached the tree.
    if (isUpdateDue || (inputs && (! isWritten || std::ranges::any_of (inputs->siblings, isGone))))
        addBreakPointUpdateJob (true);
}

void GoalOptimizer::addBreakPointUpdateJob (bool synchronous)
{
    isUpdateDue = true;

    if (synchronous || nonRealtime)
    {
        // A job still running would share the inputs and the last curve with the update on this
        // thread.
        stopUpdates();
        runUpdate();
    }
    else if (isActive())
    {
        // The running job goes on, or a steady flow of analyses would let none finish.
        threadPool.removeAllJobs (false, 0);
        // The pool owns the job and deletes it. Jobs that had not started are dropped above, since
        // this one reads the latest inputs anyway.
        threadPool.addJob (new BreakPointUpdateJob (*this), true);
    }
    else
    {
        lastUpdate = 0; // so that the next trigger still sees the change
    }
}

void GoalOptimizer::stopUpdates()
{
    // The job waits for nothing that we hold but the message lock, and gives that up when it is asked to stop.
    constexpr auto withoutTimeOut = -1;
    threadPool.removeAllJobs (true, withoutTimeOut);
}

auto GoalOptimizer::runUpdate() -> JobStatus
{
    // If the lock is not gained, this counts as no work, but isUpdateDue stays set, so
    // finishPendingUpdate() still catches up.
    const auto hasWork = withMessageLock ([this] { return beginUpdate(); }).value_or (false);
    return hasWork ? updateBreakPoints() : juce::ThreadPoolJob::jobHasFinished;
}

bool GoalOptimizer::beginUpdate()
{
    isUpdateDue = false;

    // An instance leaves the registry, where the analyses are looked up, before its optimizers go.
    if (audioEffects.empty() || ! instance.getRawTree().getParent().isValid())
        return false;

    auto current = readInputs();
    // Once a curve is written, equal inputs mean no work. If the preset goes from 1 to 2 and the
    // job is stopped before writing, the flag stays false, so the next update computes again
    // although its inputs are equal to the stored ones.
    isWritten = isWritten && inputs == current;
    inputs = std::move (current);
    return ! isWritten;
}

auto GoalOptimizer::readInputs() const -> Inputs
{
    // The goal's own preset comes first, then the secondary ones in loading order. A fixed order
    // is needed because beginUpdate() compares the lists.
    std::vector presetIndices { getPresetIndex() };

    for (const auto& module : secondaryModules)
        presetIndices.push_back (module.presetIndex);

    return { std::move (presetIndices), getUsableSampleRate (currentData->sampleRate),
             getLastChanges (getOwnAnalysisUIDs()), getLastChanges (getSiblingAnalysisUIDs()) };
}

//==============================================================================
int GoalOptimizer::getSecondaryPresetIndex (Choice<SoundGoalType::Type> goal) const
{
    for (const auto& module : secondaryModules)
        if (module.type.get() == goal)
            return module.presetIndex;

    jassertfalse;
    return 1;
}

std::shared_ptr<AudioEffectDVT> GoalOptimizer::getAudioEffectTree (AudioEffectType::Type type) const
{
    const auto found = audioEffects.find (type);
    return found != audioEffects.end() ? found->second : nullptr;
}

std::vector<Series> GoalOptimizer::copyLoudness (const LastChanges& analyses) const
{
    std::vector<Series> copies;

    for (const auto& [uid, lastChange] : analyses)
        if (uid.first == AnalysisModuleType::Loudness)
            if (const auto cache = OrvoBrains::getAnalysisCache (uid, currentJob))
                copies.push_back (copySeries (*cache));

    return copies;
}

Series GoalOptimizer::getOwnLoudnessSeries() const
{
    // Works on the snapshot, so beginUpdate() must have filled the inputs. Without a loudness
    // analysis the series is empty.
    auto copies = copyLoudness (inputs->own);
    return copies.empty() ? Series() : std::move (copies.front());
}

std::vector<Series> GoalOptimizer::getSiblingLoudnessSeries() const
{
    return copyLoudness (inputs->siblings);
}

float GoalOptimizer::getOwnLoudness (float targetDb) const
{
    return getTrackLevel (getOwnLoudnessSeries(), targetDb, getSampleRate());
}

void GoalOptimizer::writeBreakPoints (AudioEffectType::Type type, BreakPointMap breakPoints)
{
    // Compared before the lock is taken, so that a long curve does not hold up the message thread.
    const auto changed = breakPoints != lastBreakPoints;
    const JobMessageLock lock (currentJob.load());
    const auto effect = lock.lockWasGained() ? getAudioEffectTree (type) : nullptr;

    if (effect == nullptr)
        return;

    // Reached only with the lock and an effect to write to; a job stopped earlier leaves the flag
    // false, and its curve is computed again. An unchanged curve counts as written too, but leaves
    // the tree alone. The swap hands the old curve to the parameter, which is destroyed after the
    // lock is released.
    isWritten = true;
    lastBreakPoints.swap (breakPoints);

    if (changed)
        effect->updateBreakPoints (lastBreakPoints);
}
} // namespace OVM
