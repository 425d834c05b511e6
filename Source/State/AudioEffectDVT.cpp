#include "State/AudioEffectDVT.h"

#include "Core/Clock.h"
#include "Core/Decibels.h"
#include "State/InstanceDVT.h"
#include "State/SoundGoalsDVT.h"

namespace OVM
{
namespace
{
    constexpr float audibleDifferenceDb = 2.1f;

    /** A curve that ends at unity gain knows nothing of what follows: new points this close to its end are no news. */
    constexpr int64 unheardReachSamples = 1024;

    int64 getPosition (const juce::ValueTree& breakPoint)
    {
        return breakPoint[DVT::EffectBreakPoint::SampleInHost];
    }

    /** Listeners hear only of a stamp that changes, also within one millisecond and when the clock is set back. */
    void moveOn (DVTField<int64>& stamp)
    {
        const auto next = Clock::laterThan (stamp);
        stamp = next != stamp.get() ? next : Clock::now();
    }

    /** The status window tells how long ago this was. So it is the time itself, also below a stamp from a clock that
        was ahead, which would otherwise say "Updating" for as long as that clock was ahead. Only a stamp that equals
        the time moves on, so that the listeners still hear of the change.
    */
    void stampAudible (DVTField<int64>& stamp)
    {
        const auto now = Clock::now();
        stamp = now != stamp.get() ? now : now + 1;
    }
} // namespace

std::vector<juce::ValueTree> EffectsDVT::getActiveAudioEffects() const
{
    const auto sourceType = InstanceDVTNoFields (tree.getParent()).getSourceType();
    auto effects = getChildrenWithType (tree, DVT::Effects::AudioEffect);
    std::erase_if (effects, [&] (auto& node) { return AudioEffectDVT (node).belongsToSourceType.get() != sourceType; });
    return effects;
}

const BreakPointMap& AudioEffectDVT::getBreakPoints()
{
    if (lastSyncTime != lastUpdate.get())
        synchronizeMaps();

    return valuesBySample;
}

void AudioEffectDVT::synchronizeMaps()
{
    valuesBySample.clear();

    for (const auto& child : tree)
        valuesBySample.insert_or_assign (valuesBySample.end(), getPosition (child),
                                         child[DVT::EffectBreakPoint::Value]);

    lastSyncTime = lastUpdate.get();
}

void AudioEffectDVT::updateBreakPoints (const BreakPointMap& wanted)
{
    synchronizeMaps();

    const auto numOldChildren = tree.getNumChildren();
    std::set<int64> stale;

    for (const auto& [position, value] : valuesBySample)
        if (const auto found = wanted.find (position); found == wanted.end() || found->second != value)
            stale.insert (stale.end(), position);

    for (const auto& [position, value] : wanted)
        if (stale.contains (position) || ! valuesBySample.contains (position))
            tree.appendChild (
                { DVT::AudioEffect::BreakPoint,
                  { { DVT::EffectBreakPoint::SampleInHost, position }, { DVT::EffectBreakPoint::Value, value } } },
                nullptr);

    if (stale.empty() && tree.getNumChildren() == numOldChildren)
        return;

    removeChildrenAt (stale, numOldChildren);

    const auto isAudible = type.get().value == AudioEffectType::Gain && differAudibly (valuesBySample, wanted);
    moveOn (lastUpdate);

    if (isAudible)
        stampAudible (lastAudibleUpdate);
}

void AudioEffectDVT::removeChildrenAt (const std::set<int64>& positions, int numChildrenToSearch)
{
    // By index and from the back, because removing a node by its handle searches for it.
    for (auto i = numChildrenToSearch; --i >= 0;)
        if (positions.contains (getPosition (tree.getChild (i))))
            tree.removeChild (i, nullptr);
}

juce::ValueTree AudioEffectDVT::getSoundGoalModule() const
{
    const InstanceDVTNoFields instance (tree.getParent().getParent());

    for (const auto& node : SoundGoalsDVT (instance.getSoundGoals()).getAllModules())
        if (const SoundGoalModuleDVT goal (node);
            goal.belongsToSourceType.get() == belongsToSourceType.get() && goal.type.get() == belongsToSoundGoal.get())
            return node;

    jassertfalse;
    return {};
}

bool differAudibly (const BreakPointMap& oldGains, const BreakPointMap& newGains)
{
    const auto bothAreSinglePoints = oldGains.size() == 1 && newGains.size() == 1;

    for (auto oldPoint = oldGains.begin(), newPoint = newGains.begin();
         oldPoint != oldGains.end() && newPoint != newGains.end();)
    {
        const auto nextOld = std::next (oldPoint), nextNew = std::next (newPoint);
        const auto oldIsLast = nextOld == oldGains.end(), newIsLast = nextNew == newGains.end();
        const auto oldPosition = oldPoint->first, newPosition = newPoint->first;
        const auto oldDb = gainToDb (oldPoint->second);

        const auto isWithinReach = newPosition <= oldPosition
                                   || (juce::uint64) newPosition - (juce::uint64) oldPosition <= unheardReachSamples;
        const auto isPassedOver = ! bothAreSinglePoints && oldDb == 0.0f && oldIsLast && isWithinReach;

        if (std::abs (gainToDb (newPoint->second) - oldDb) > audibleDifferenceDb && ! isPassedOver)
            return true;

        auto advanceOld = oldPosition < newPosition, advanceNew = newPosition < oldPosition;

        if (oldPosition == newPosition)
        {
            advanceOld = newIsLast || (! oldIsLast && nextOld->first <= nextNew->first);
            advanceNew = oldIsLast || (! newIsLast && nextNew->first <= nextOld->first);
        }

        oldPoint = advanceOld ? nextOld : oldPoint;
        newPoint = advanceNew ? nextNew : newPoint;
    }

    return false;
}
} // namespace OVM
