/*
 * Keeps one optimizer alive for each type of active, preset-driven goal, and tells them when
 * something around them changes. Tree callbacks lead to one of two paths: changes to the goals or
 * the channel info end in rebuildGoalOptimizers(), changes to the siblings or to play states end
 * in reloadSiblingAnalyzers(). The static functions serve the other direction: they look up the
 * shared analysis caches, refresh them and report when they last changed.
 */
#include "Goals/OrvoBrains.h"

#include "Core/JobMessageLock.h"
#include "Core/Logger.h"
#include "Goals/DuckerGOP.h"
#include "Goals/DynamicsGOP.h"
#include "Goals/GlobalAnalysisCacheHolder.h"
#include "Goals/LevelerGOP.h"
#include "Goals/MasterGOP.h"
#include "Goals/SoundFXLevelerGOP.h"

namespace OVM
{
// An unknown type asserts in debug builds and gives null, which addGoalOptimizer() skips.
static std::unique_ptr<GoalOptimizer> createGoalOptimizer (const SoundGoalModuleDVT& goal)
{
    const auto& node = goal.getRawTree();

    switch (goal.type.get().value)
    {
        case SoundGoalType::Ducking: return std::make_unique<DuckerGOP> (node);
        case SoundGoalType::Leveling: return std::make_unique<LevelerGOP> (node);
        case SoundGoalType::Mastering: return std::make_unique<MasterGOP> (node);
        case SoundGoalType::Dynamics: return std::make_unique<DynamicsGOP> (node);
        case SoundGoalType::SoundFXLeveling: return std::make_unique<SoundFXLevelerGOP> (node);
        default: jassertfalse; return nullptr;
    }
}

OrvoBrains::OrvoBrains (juce::ValueTree instanceNode) : instance (instanceNode), neighbourhood (instanceNode)
{
    // Both calls reach rebuildGoalOptimizers(), but the second finds the optimizers of the first
    // and adds no twins. The siblings come last, and their rebuild reloads the analyzers of the
    // optimizers made here.
    rebuildSoundGoals();
    rebuildChannelInfo();

    instance.setOnChildAdded ([this] { rebuildSoundGoals(); }, DVT::Instance::SoundGoals);
    instance.setOnChildRemoved ([this] { dropSoundGoals(); }, DVT::Instance::SoundGoals);
    instance.setOnChildAdded ([this] { rebuildChannelInfo(); }, DVT::Instance::ChannelInfo);
    instance.setOnPropertyChanged ([this] { reloadSiblingAnalyzers(); }, DVT::Instance::LastPlayStateUpdate);
    // Cache keys contain the instance's ID, so a cache cannot outlive a change of it.
    instance.setOnPropertyChanged ([this] { eraseOwnCaches(); }, DVT::Instance::ID);

    rebuildSiblingInstances();
    neighbourhood.setOnSiblingsChanged ([this] { rebuildSiblingInstances(); });
}

OrvoBrains::~OrvoBrains()
{
    // Destroying the optimizers waits for their running updates, so none is still at work when the
    // caches go.
    goalOptimizers.clear();
    eraseOwnCaches();
}

void OrvoBrains::setNonRealtime (bool offline)
{
    // Kept for optimizers that are created later. The existing ones all get the flag before the
    // first pending update is finished.
    nonRealtime = offline;

    for (const auto& optimizer : goalOptimizers)
        optimizer->setNonRealtime (offline);

    if (offline)
        finishPendingUpdates();
}

void OrvoBrains::finishPendingUpdates()
{
    for (const auto& optimizer : goalOptimizers)
        optimizer->finishPendingUpdate();
}

void OrvoBrains::reloadSiblingAnalyzers()
{
    for (const auto& optimizer : goalOptimizers)
        optimizer->reloadSiblingAnalyzers();
}

std::shared_ptr<AnalysisModuleDVT::Cache> OrvoBrains::getAnalysisCache (AnalysisUID uid, juce::ThreadPoolJob* job)
{
    std::shared_ptr<AnalysisModuleDVT::Cache> cache;

    // The lock lasts only to the end of this statement, so it covers the lookup and not the
    // refresh below. The shared pointer keeps the cache alive even if its owner is erased from the
    // holder in between.
    if (const JobMessageLock lock (job); lock.lockWasGained())
        cache = GlobalAnalysisCacheHolder::getInstance()->getCache (uid);

    if (cache != nullptr)
        cache->updateCache (job);

    return cache;
}

bool OrvoBrains::didAnalysisCacheChangeForIDsSince (std::vector<AnalysisUID> own, std::vector<AnalysisUID> siblings,
                                                    int64 since, bool updateFirst)
{
    // An empty optional compares as less than any number, so a missing analysis counts as
    // unchanged. The bound is inclusive: a change at 100 counts for a `since` of 100.
    const auto didChange = [since] (AnalysisUID uid) { return getLastChange (uid) >= since; };
    own.insert (own.end(), siblings.begin(), siblings.end());
    // The two calls give the same answer but differ in side effects, since getLastChange()
    // refreshes the cache it asks. count_if visits every ID, any_of stops at the first hit.
    return updateFirst ? std::ranges::count_if (own, didChange) > 0 : std::ranges::any_of (own, didChange);
}

std::optional<int64> OrvoBrains::getLastChange (AnalysisUID uid)
{
    const auto cache = getAnalysisCache (uid, nullptr);

    if (cache == nullptr)
        return {};

    // The cache is shared between threads, so its time stamp is read under its own mutex.
    const std::scoped_lock lock (cache->mutex);
    return cache->lastChangeTimeStamp;
}

void OrvoBrains::eraseOwnCaches()
{
    // Asks for an existing holder only, so that a destructor late in the shutdown does not create
    // a new one just to erase nothing.
    if (auto* holder = GlobalAnalysisCacheHolder::getInstanceWithoutCreating())
        holder->eraseCachesOf (instance.getRawTree());
}

void OrvoBrains::rebuildSoundGoals()
{
    soundGoals = std::make_unique<SoundGoalsDVT> (instance.getSoundGoals());
    rebuildGoalOptimizers();
    soundGoals->setOnChildAdded ([this] { rebuildGoalOptimizers(); });
    soundGoals->setOnChildRemoved ([this] { rebuildGoalOptimizers(); });
}

// While `soundGoals` is null, rebuildGoalOptimizers() returns at once. New channel info that
// arrives before the new goals therefore creates no optimizer.
void OrvoBrains::dropSoundGoals()
{
    // A restore is under way. Optimizers of the old goals must not write into the effects that it brings.
    soundGoals.reset();
    goalOptimizers.clear();
}

void OrvoBrains::rebuildChannelInfo()
{
    channelInfo = std::make_unique<ChannelInfoDVT> (instance.getChannelInfo());
    rebuildGoalOptimizers();
    channelInfo->setOnPropertyChanged ([this] { rebuildGoalOptimizers(); }, DVT::ChannelInfo::Type);
}

void OrvoBrains::rebuildGoalOptimizers()
{
    if (soundGoals == nullptr)
        return;

    Logger::log ("OrvoBrains::rebuildGoalOptimizers");
    const auto active = soundGoals->getActiveModules();

    // Erasing must come before adding: addGoalOptimizer() compares types, so an optimizer left
    // over from an inactive node would block the one for its successor. Those whose node is still
    // active stay, with all their state.
    std::erase_if (goalOptimizers,
                   [&] (const auto& optimizer) {
                       return std::ranges::find (active, optimizer->getSoundGoalModule().getRawTree()) == active.end();
                   });

    for (const auto& node : active)
        if (const SoundGoalModuleDVT goal (node); goal.model.get().value == SoundGoalModel::Presets)
            addGoalOptimizer (goal);
}

void OrvoBrains::addGoalOptimizer (const SoundGoalModuleDVT& goal)
{
    // By type, not by node: twins from a damaged project would each take a thread and fight over one effect.
    const auto servesGoal = [&] (const auto& other)
    { return other->getSoundGoalModule().type.get() == goal.type.get(); };

    if (std::ranges::any_of (goalOptimizers, servesGoal))
        return;

    if (auto created = createGoalOptimizer (goal))
    {
        auto& optimizer = *goalOptimizers.emplace_back (std::move (created));
        // The offline flag and the siblings must be in place first, because the forced update
        // computes its result from them before it returns.
        optimizer.setNonRealtime (nonRealtime);
        optimizer.reloadSiblingAnalyzers();
        optimizer.triggerBreakPointsUpdate (GoalOptimizer::ForceUpdateAndSynchronous::Yes);
    }
}

void OrvoBrains::rebuildSiblingInstances()
{
    // The old wrappers go, and their callbacks with them. The channel infos and analyses below are
    // taken from this list, so it has to be complete before they are rebuilt.
    siblingInstances.clear();

    for (const auto& node : instance.getSiblings())
    {
        auto& sibling = siblingInstances.emplace_back (node);
        sibling.setOnChildAdded ([this] { rebuildSiblingChannelInfos(); }, DVT::Instance::ChannelInfo);
        sibling.setOnChildAdded ([this] { rebuildSiblingAnalyses(); }, DVT::Instance::Analysis);
        sibling.setOnPropertyChanged ([this] { reloadSiblingAnalyzers(); }, DVT::Instance::LastPlayStateUpdate);
    }

    rebuildSiblingChannelInfos();
    rebuildSiblingAnalyses();
}

void OrvoBrains::rebuildSiblingChannelInfos()
{
    siblingChannelInfos.clear();

    for (const auto& sibling : siblingInstances)
        siblingChannelInfos.emplace_back (sibling.getChannelInfo())
            .setOnPropertyChanged ([this] { reloadSiblingAnalyzers(); }, DVT::ChannelInfo::Type);

    // A replaced node may already differ from the old one without any property callback, so the
    // optimizers reload at once.
    reloadSiblingAnalyzers();
}

void OrvoBrains::rebuildSiblingAnalyses()
{
    siblingAnalyses.clear();

    for (const auto& sibling : siblingInstances)
        siblingAnalyses.emplace_back (sibling.getAnalysis()).setOnChildAdded ([this] { reloadSiblingAnalyzers(); });

    reloadSiblingAnalyzers();
}
} // namespace OVM
