/*
 * Updates the break points of a voice's gain effect and checks which nodes are touched, which
 * listeners hear of it and which time stamps are written. An update compares the new points with
 * the stored ones; lastUpdate marks any difference, lastAudibleUpdate only one that differAudibly
 * would report. The clock is overridden where stamps matter, as they must work even when time
 * stands still or runs back.
 */
#include "Core/Clock.h"
#include "State/AudioEffectDVT.h"
#include "Support/RegisteredInstance.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
// Makes a new wrapper on each call, but around the same stored node, so a write through one is
// heard by another.
static AudioEffectDVT getGain (const InstanceDVT& voice)
{
    return AudioEffectDVT (EffectsDVT (voice.getEffects()).getActiveAudioEffects()[1]);
}

TEST (AudioEffectDVT, TouchesOnlyTheBreakPointsThatDiffer)
{
    const RegisteredInstance voice;
    auto gain = getGain (voice);
    const auto stored = gain.getRawTree().getChild (0); // holds the text "1"

    // The text "1" and the number 1.0 count as equal, so nothing is stamped.
    gain.updateBreakPoints ({ { 0, 1.0 } });
    EXPECT_EQ (gain.lastUpdate.get(), 0);

    gain.updateBreakPoints ({ { 0, 1.0 }, { 512, 0.9 }, { 1024, 0.9 } });
    gain.updateBreakPoints ({ { 0, 1.0 }, { 1024, 0.95 } });
    // Point 0 still holds its text, which shows that it was not rewritten; 512 is gone and 1024
    // has its new value.
    EXPECT_EQ (gain.getBreakPoints(), (BreakPointMap { { 0, "1" }, { 1024, 0.95 } }));
    EXPECT_EQ (gain.getRawTree().getNumChildren(), 2);
    EXPECT_TRUE (gain.getRawTree().getChild (0) == stored);
    EXPECT_EQ (gain.lastAudibleUpdate.get(), 0);
    EXPECT_TRUE (voice.getMirror().isEquivalentTo (voice.getRawTree()));
}

TEST (AudioEffectDVT, EveryUpdateReachesTheListenersWhateverTheClockDoes)
{
    const RegisteredInstance voice;
    Clock::ScopedOverride clock (1'800'000'000'000);
    auto reader = getGain (voice);

    std::vector<double> heard;
    auto numAudible = 0;
    // Reads the points inside the callback, so they have to be stored before the stamp is set.
    reader.setOnPropertyChanged ([&] { heard.push_back (reader.getBreakPoints().at (0)); },
                                 DVT::AudioEffect::LastUpdate);
    reader.setOnPropertyChanged ([&] { ++numAudible; }, DVT::AudioEffect::LastAudibleUpdate);

    // The second step leaves the clock where it is and the third sets it back, yet each update
    // must change both stamps to be heard.
    for (const auto& [step, gain] : { std::pair { 0, 0.5 }, { 0, 0.25 }, { -5000, 2.0 } })
    {
        clock.advance (step);
        getGain (voice).updateBreakPoints ({ { 0, gain } });
    }

    EXPECT_EQ (heard, (std::vector { 0.5, 0.25, 2.0 }));
    EXPECT_EQ (numAudible, 3);
}

TEST (AudioEffectDVT, StampsAnAudibleChangeWithTheTimeOfDayAndAnyChangeLaterThanTheLast)
{
    constexpr int64 now = 1'800'000'000'000, hour = 3'600'000;
    const Clock::ScopedOverride clock (now);

    // The node's stamps before an audible change, the first from a clock an hour ahead; the two that it writes.
    for (const auto& [stored, audible, any] :
         { std::tuple { now + hour, now, now + hour + 1 }, { now, now + 1, now + 1 }, { now - hour, now, now } })
    {
        const RegisteredInstance voice;
        auto gain = getGain (voice);
        gain.lastAudibleUpdate = stored;
        gain.lastUpdate = stored;

        // With a stamp an hour ahead, the audible one returns to now while the other moves on by
        // 1. With both at now, each becomes now + 1.
        gain.updateBreakPoints ({ { 0, 0.5 } });
        EXPECT_EQ (gain.lastAudibleUpdate.get() - now, audible - now) << "stored " << stored - now;
        EXPECT_EQ (gain.lastUpdate.get() - now, any - now) << "stored " << stored - now;
    }
}

TEST (AudioEffectDVT, JudgesWhichChangesOfGainCanBeHeard)
{
    // The limits show in pairs: a drop to 0.5 is inaudible at 1024 but audible at 1025. A straight
    // line from 0.5 to 0.1 over 9000 samples passes 4000 at about 0.32, so a point of 0.55 there
    // is heard. An empty map on either side gives false.
    const std::vector<std::tuple<BreakPointMap, BreakPointMap, bool>> cases {
        { { { 0, 1.0 } }, { { 0, 0.5 } }, true },
        { { { 0, 1.0 } }, { { 0, 0.8 } }, false },
        { { { 0, 1.0 } }, { { 0, 1.0 }, { 1024, 0.5 } }, false },
        { { { 0, 1.0 } }, { { 0, 1.0 }, { 1025, 0.5 } }, true },
        { { { 0, 0.9 } }, { { 0, 0.9 }, { 512, 0.5 } }, true },
        { { { 0, 0.5 }, { 9000, 0.1 } }, { { 0, 0.5 }, { 4000, 0.55 }, { 9000, 0.1 } }, true },
        { { { 0, 0.5 }, { 9000, 0.1 } }, { { 0, 0.55 }, { 9000, 0.11 } }, false },
        { { { 0, 0.5 }, { 9000, 0.1 } }, { { 0, 0.5 } }, true },
        { { { 0, 0.5 } }, {}, false },
        { {}, { { 0, 0.5 } }, false },
    };

    for (size_t row = 0; row < cases.size(); ++row)
    {
        const auto& [before, after, audible] = cases[row];
        EXPECT_EQ (differAudibly (before, after), audible) << "row " << row;
    }
}
} // namespace OVM::Test
