/*
 * Gives access to an instance's child nodes, converts the node to XML and back, and tracks its
 * play state. A restore runs in order: parse() builds a detached node, settleIdentity() writes
 * into it the identity it is to have, and restoreSettled() moves its content into the live node.
 * foreseeIdentity() takes the test for used IDs as an argument, so GlobalData applies the same
 * rule under its own lock. updatePlayState() stores time-stamped states, which
 * recalcAndGetIsActive() compares with those of the siblings.
 */
#include "State/InstanceDVT.h"

#include "Core/Clock.h"
#include "Core/SafeXml.h"
#include "Online/AnalyticsCenter.h"
#include "State/AnalysisDVT.h"
#include "State/ChannelInfoDVT.h"
#include "State/GlobalData.h"

namespace OVM
{
namespace
{
    constexpr int64 longestIgnoredRepeatMs = 500;
    constexpr int64 inactiveAfterMs = 5000;

    bool isIdle (Choice<InstancePlayState::State> state)
    {
        using namespace InstancePlayState;
        return state.value != Prepare && state.value != ProcessRealTime && state.value != ProcessNonRealTime;
    }

    /** Restored times can be anything, so their distance may not fit into an int64. */
    bool isWithin (int64 milliseconds, int64 earlier, int64 later)
    {
        // Unsigned subtraction wraps instead of overflowing. With a limit of 500, 1000 to 1400
        // gives 400 and is within; 1000 to 900 wraps to a huge number, so a reversed pair counts
        // as too far apart.
        return (juce::uint64) later - (juce::uint64) earlier <= (juce::uint64) milliseconds;
    }

    /** Needs the message lock. */
    bool isLive (int64 id)
    {
        const auto registry = GlobalData::getIfExists();
        return registry != nullptr && ! registry->getInstancesWithID (id).empty();
    }

    int64 drawUnusedID (const std::function<bool (int64)>& isTaken)
    {
        // An ID below 1 means that none is stored, so only positive draws are accepted.
        for (;;)
            if (const auto id = juce::Random().nextInt64(); id > 0 && ! isTaken (id))
                return id;
    }

    /** Takes every child but the channel information out of the node, in child order. */
    std::vector<juce::ValueTree> detachContent (juce::ValueTree& node)
    {
        std::vector<juce::ValueTree> content;

        // Children are gathered first and removed afterwards, because removing them inside this
        // loop would shift the list that it walks. The vector also keeps the detached nodes alive.
        for (const auto& child : node)
            if (! child.hasType (DVT::Instance::ChannelInfo))
                content.push_back (child);

        for (const auto& child : content)
            node.removeChild (child, nullptr);

        return content;
    }
} // namespace

juce::ValueTree InstanceDVTNoFields::getChannelInfo() const
{
    jassert (hasChildWithType (DVT::Instance::ChannelInfo));
    return tree.getChildWithName (DVT::Instance::ChannelInfo);
}

juce::ValueTree InstanceDVTNoFields::getCurrentData() const
{
    jassert (hasChildWithType (DVT::Instance::CurrentData));
    return tree.getChildWithName (DVT::Instance::CurrentData);
}

juce::ValueTree InstanceDVTNoFields::getSoundGoals() const
{
    return tree.getChildWithName (DVT::Instance::SoundGoals);
}

juce::ValueTree InstanceDVTNoFields::getAnalysis() const
{
    return tree.getChildWithName (DVT::Instance::Analysis);
}

juce::ValueTree InstanceDVTNoFields::getEffects() const
{
    return tree.getChildWithName (DVT::Instance::Effects);
}

Choice<SourceType::Type> InstanceDVTNoFields::getSourceType() const
{
    return ChannelInfoDVT (getChannelInfo()).type;
}

std::vector<juce::ValueTree> InstanceDVTNoFields::getSiblings() const
{
    auto siblings = getChildrenWithType (tree.getParent(), DVT::Global::Instance);
    std::erase (siblings, tree);
    return siblings;
}

InstanceDVT InstanceDVTNoFields::getWithFields() const
{
    return InstanceDVT (tree);
}

juce::String InstanceDVTNoFields::serialize() const
{
    return tree.toXmlString();
}

void InstanceDVTNoFields::deserialize (const juce::String& xml, bool keepIdentity)
{
    restore (parse (xml), keepIdentity);
}

juce::ValueTree InstanceDVTNoFields::parse (const juce::String& xml)
{
    const auto element = parseXmlSafely (xml);
    auto stored = element != nullptr ? juce::ValueTree::fromXml (*element) : juce::ValueTree();

    // Attributes come out of XML as text, so the blocks' numbers are converted here, before the
    // node reaches an instance. If parsing failed, the invalid tree has no children and the loop
    // does nothing.
    for (const auto& module : stored.getChildWithName (DVT::Instance::Analysis))
        for (auto block : module)
            AnalysisBlockDVT::convertTextsToNumbers (block);

    return stored;
}

void InstanceDVTNoFields::restore (juce::ValueTree stored, bool keepIdentity)
{
    if (! stored.isValid())
    {
        jassertfalse;
        return;
    }

    // Must come first: settling reads the live node's identity and play state, which
    // restoreSettled() overwrites.
    settleIdentity (stored, keepIdentity);
    restoreSettled (stored);
}

void InstanceDVTNoFields::settleIdentity (juce::ValueTree& stored, bool keepIdentity) const
{
    InstanceDVT settled (stored);
    const auto live = getWithFields();

    if (keepIdentity)
    {
        // Assigning a field to another copies the value and leaves each bound to its own node. The
        // stored node now carries the live values, so copying its properties back does not change
        // them.
        settled.id = live.id;
        settled.clonedFromID = live.clonedFromID;
        settled.playState = live.playState;
        return;
    }

    setIdentity (stored, foreseeIdentity (live.getID(), getIdentity (stored), isLive));
}

InstanceDVTNoFields::Identity InstanceDVTNoFields::foreseeIdentity (int64 liveID, Identity stored,
                                                                    const std::function<bool (int64)>& isTaken)
{
    if (stored.id < 1)
        return { drawUnusedID (isTaken), stored.clonedFromID };

    // With live ID 7 and stored ID 42: if another instance has 42, the result is ID 7 marked as a
    // clone of 42. If 42 is free, the instance becomes 42 and takes over the stored clone mark.
    if (stored.id == liveID || isTaken (stored.id))
        return { liveID, stored.id };

    return stored;
}

InstanceDVTNoFields::Identity InstanceDVTNoFields::getIdentity (const juce::ValueTree& node)
{
    const InstanceDVT instance (node);
    return { instance.getID(), instance.getClonedFromID() };
}

void InstanceDVTNoFields::setIdentity (juce::ValueTree& node, Identity identity)
{
    InstanceDVT instance (node);

    if (identity.id != instance.getID())
        instance.id = identity.id;

    if (identity.clonedFromID != instance.getClonedFromID())
        instance.clonedFromID = identity.clonedFromID;
}

void InstanceDVTNoFields::restoreSettled (juce::ValueTree stored)
{
    // Properties that the stored node lacks are removed from this one.
    tree.copyPropertiesFrom (stored, nullptr);

    // The channel information is kept as the same object, or made if missing, so views and
    // listeners bound to it stay valid. The other old children are dropped by the next call.
    auto channelInfo = tree.getOrCreateChildWithName (DVT::Instance::ChannelInfo, nullptr);
    detachContent (tree);

    // Without stored channel information the present values stay.
    if (const auto storedChannelInfo = InstanceDVTNoFields (stored).getChannelInfo(); storedChannelInfo.isValid())
        channelInfo.copyPropertiesFrom (storedChannelInfo, nullptr);

    // A node has one parent at a time, so the children leave the stored tree before they join this
    // one.
    for (const auto& child : detachContent (stored))
        tree.appendChild (child, nullptr);
}

void InstanceDVT::updatePlayState (TimeStampedPlayState update)
{
    // Without the message lock the update is dropped and nothing is written.
    if (! juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        jassertfalse;
        return;
    }

    const auto [currentState, currentTime] = getPlayState();

    // A stored time that lies ahead of the clock comes from another machine, or from before the clock was set back.
    // Heeding it would freeze the play state until the clock has caught up.
    if (currentTime <= Clock::now())
    {
        if (currentTime > update.time)
            return;

        // The check above has ruled out an older update, so the distance is not negative. A repeat
        // 500 ms after the stored time is ignored; one at 501 ms moves the time stamp.
        if (currentState == update.state && isWithin (longestIgnoredRepeatMs, currentTime, update.time))
            return;
    }

    // Logged only on the change into this state, not on its repeats.
    if (update.state.value == InstancePlayState::ProcessNonRealTime && currentState != update.state)
        AnalyticsCenter::getInstance()->logAchievementAction (Analytics::AchievementIDs::startrendering);

    playState = update.state;
    lastPlayStateUpdate = update.time;
}

bool InstanceDVT::recalcAndGetIsActive()
{
    const auto own = getPlayState();
    auto newest = own.time;
    auto allIdle = isIdle (own.state);

    for (const auto& sibling : getSiblings())
    {
        const auto [state, time] = InstanceDVT (sibling).getPlayState();
        allIdle = allIdle && isIdle (state);
        newest = std::max (newest, time);
    }

    // The instance counts as active if its last update lies less than 5000 ms behind the newest in
    // the group. With its own at 10000, a newest of 14999 leaves it active and 15000 does not. The
    // distance cannot be negative, since the search for the newest starts from its own time.
    isActive = allIdle ? isActive.get() : isWithin (inactiveAfterMs - 1, own.time, newest);
    return isActive;
}
} // namespace OVM
