/*
 * Checks the rules by which an instance node takes play states, judges whether it is active, gets
 * its first goals and effects, and is restored from text. Times are passed in as plain millisecond
 * numbers where possible, so the limits are hit exactly and no test has to wait. Several tests
 * write fields directly to reach a state that updatePlayState() would refuse. The restore tests
 * depend on which instances are alive at that moment, since a stored id is only taken when it is
 * free.
 */
#include "Core/Clock.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "State/AudioEffectDVT.h"
#include "State/SoundGoalsDVT.h"
#include "Support/RegisteredInstance.h"

#include <gtest/gtest.h>

#include <thread>

namespace OVM::Test
{
using namespace InstancePlayState;

// A repeat of the stored state counts only when it is more than 500 ms newer: 1500 against 1000 is
// dropped, 1501 is stored. A different state needs no such gap, but must not be older: Release at
// 1500 loses to 1501, while ProcessNonRealTime at the same 1501 is taken.
TEST (InstanceDVT, ThrottlesRepeatedPlayStatesAndIgnoresOldOnes)
{
    RegisteredInstance instance;

    // clang-format off
    for (const auto& [state, time, storedState, storedTime] : {
            std::tuple { ProcessRealTime, 1000, ProcessRealTime, 1000 },
            { ProcessRealTime,    1500, ProcessRealTime,    1000 },
            { ProcessRealTime,    1501, ProcessRealTime,    1501 },
            { Release,            1500, ProcessRealTime,    1501 },
            { ProcessNonRealTime, 1501, ProcessNonRealTime, 1501 },
            { ProcessNonRealTime, 3000, ProcessNonRealTime, 3000 } })
    // clang-format on
    {
        instance.updatePlayState ({ state, time });
        EXPECT_EQ (instance.getPlayState().state.value, storedState) << time;
        EXPECT_EQ (instance.getPlayState().time, storedTime) << time;
    }

    // ProcessNonRealTime was stored twice, at 1501 and at 3000, but the repeat must not add to the
    // count.
    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("startrendering", 0), 1);

    // join() blocks the message thread, so the update cannot get the message lock. It has to give
    // up, as waiting for the lock would hang here for ever.
    std::thread ([&] { instance.updatePlayState ({ Release, 4000 }); }).join();
    EXPECT_EQ (instance.getPlayState().time, 3000) << "without the message lock";
}

TEST (InstanceDVT, PlayStateMovesOnAfterAProjectFromAFasterClock)
{
    RegisteredInstance instance;
    // One hour ahead of now. If the order of times alone decided, Prepare would be ignored until
    // the clock had caught up.
    instance.lastPlayStateUpdate = Clock::now() + 3'600'000;
    instance.updatePlayState ({ Prepare, Clock::now() });
    EXPECT_EQ (instance.playState.get().value, Prepare);
}

TEST (InstanceDVT, IsInactiveWhenFiveSecondsBehindABusyProcess)
{
    RegisteredInstance own, sibling;
    own.updatePlayState ({ Release, 1000 });

    // The last row shows that the verdict stands while all are idle.
    for (const auto& [state, time, active] : { std::tuple { Stopped, 9000, true },
                                               { Prepare, 5999, true },
                                               { ProcessRealTime, 6000, false },
                                               { Release, 1000, false } })
    {
        // Written directly, because updatePlayState() would ignore the last row, whose 1000 is
        // older than the 6000 before it.
        sibling.playState = state;
        sibling.lastPlayStateUpdate = time;
        // The own time stays 1000. Stopped at 9000 is far ahead but not busy, Prepare at 5999 is
        // 4999 ms ahead, and ProcessRealTime at 6000 reaches the limit of 5000.
        EXPECT_EQ (own.recalcAndGetIsActive(), active) << time;
        EXPECT_TRUE (sibling.recalcAndGetIsActive());
    }
}

TEST (InstanceDVT, ANewInstanceHasTheGoalsAndEffectsOfItsSourceType)
{
    for (const auto& [type, expected] :
         { std::pair { SourceType::Voice, "Low Cut 1, Auto-Volume 2, Mono Maker 1, Compression 2, Limiter 1" },
           { SourceType::Music, "Low Cut 1, Auto-Ducking 2, Limiter 1" },
           { SourceType::Master, "Low Cut 1, Compression 1, Export Target 1, Limiter 1" },
           { SourceType::SoundFX, "Low Cut 1, Target Volume 4, Limiter 1" } })
    {
        const RegisteredInstance instance (type);
        juce::StringArray chain;

        for (const auto& effect : EffectsDVT (instance.getEffects()).getActiveAudioEffects())
        {
            const SoundGoalModuleDVT goal (AudioEffectDVT (effect).getSoundGoalModule());
            chain.add (goal.type.get().getGUIString() + " " + juce::String (goal.presetIndex.get()));
            EXPECT_EQ (goal.getInstanceID(), instance.getID());
        }

        EXPECT_EQ (chain.joinIntoString (", "), expected);
        // Goals can outnumber effects: Music has three active effects but four active goals.
        EXPECT_EQ (SoundGoalsDVT (instance.getSoundGoals()).getActiveModules().size(),
                   type == SourceType::Voice ? 5u : 4u);
    }
}

TEST (InstanceDVT, ARestoreTakesTheStoredIdUnlessALiveInstanceHasIt)
{
    const auto [closedID, closedText] = []
    {
        // Leaves the registry when the lambda returns, after the pair has been made, so its id is
        // free again for the restore below.
        const RegisteredInstance closed;
        return std::pair { closed.getID(), closed.serialize() };
    }();

    RegisteredInstance reopened, duplicate;
    reopened.deserialize (closedText, false);
    EXPECT_EQ (reopened.getID(), closedID);
    EXPECT_EQ (reopened.getClonedFromID(), 0);
    EXPECT_EQ (reopened.serialize(), closedText);

    const auto ownID = duplicate.getID();
    // Now the id belongs to the live reopened instance. The duplicate keeps its own and notes the
    // stored one as its origin.
    duplicate.deserialize (closedText, false);
    EXPECT_EQ (duplicate.getID(), ownID);
    EXPECT_EQ (duplicate.getClonedFromID(), closedID);

    // The tag's name does not matter, and a negative id is not taken over: the instance gets a new
    // positive one.
    duplicate.deserialize ("<AnyName Instance.ID='-4'/>", false);
    EXPECT_GT (duplicate.getID(), 0);
    EXPECT_NE (duplicate.getID(), ownID);
}

TEST (InstanceDVT, ARestoreReplacesEveryChildButTheChannelInfo)
{
    RegisteredInstance origin, clone (SourceType::Music);
    origin.playState = Release;
    clone.clonedFromID = origin.id;
    clone.isActive = false;

    const auto id = origin.getID();
    const auto channelInfo = origin.getChannelInfo(), effects = origin.getEffects();
    // With true the instance keeps its id, although the text holds the clone's. The play state
    // stays too, while isActive and the source type come from the text.
    origin.deserialize (clone.serialize(), true);

    EXPECT_EQ (origin.getID(), id);
    EXPECT_EQ (origin.getClonedFromID(), 0);
    EXPECT_EQ (origin.playState.get().value, Release);
    EXPECT_FALSE (origin.isActive.get());
    EXPECT_EQ (origin.getSourceType().value, SourceType::Music);
    EXPECT_TRUE (origin.getChannelInfo() == channelInfo);
    // For trees, == asks whether both refer to the same node, isEquivalentTo() whether the
    // contents match. A handle to the effects from before a restore therefore no longer leads to
    // the instance's effects, whereas one to the channel info still does.
    EXPECT_TRUE (origin.getEffects() != effects && origin.getEffects().isEquivalentTo (clone.getEffects()));
}

TEST (InstanceDVT, TextThatCannotBeParsedChangesNothing)
{
    RegisteredInstance instance;
    const auto before = instance.serialize();
    // Well formed, but 200,000 levels deep, which can exhaust the stack of a parser that recurses
    // for each level.
    const auto tooDeep = juce::String::repeatedString ("<a>", 200'000) + juce::String::repeatedString ("</a>", 200'000);

    for (const auto& text : { juce::String(), juce::String ("hello"), before.dropLastCharacters (100), tooDeep })
    {
        instance.deserialize (text, false);
        EXPECT_EQ (instance.serialize(), before);
    }
}
} // namespace OVM::Test
