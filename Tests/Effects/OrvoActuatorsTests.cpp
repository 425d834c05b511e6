/*
 * Tests the chain as a whole: which effects run and in what order, the latency it reports, and how
 * it follows edits to its ValueTree. Most tests build a Chain, change its nodes and compare the
 * next audio with the expected gain or delay. everyEffect supplies one audible setting per type
 * for the rules that all of them share. The last test edits the nodes on one thread while another
 * plays.
 */
#include "Chain.h"
#include "State/AudioEffectDVT.h"

#include <thread>

using namespace OVM;
using namespace OVM::Test;

namespace
{
/** Each type of effect with a setting that is heard, and its latency. */
std::vector<std::tuple<juce::Identifier, juce::var, int>> everyEffect()
{
    return { { EffectType::Gain, 0.5, 0 },
             { EffectType::MakeMono, 1, 0 },
             { EffectType::LowCut, 90, 0 },
             { EffectType::Limiter, 1, 256 },
             { EffectType::Compressor, "4|-18|2|120|7|0|0", 256 } };
}

/** Of a chain whose latency is less than a block. */
float gainOf (Chain& chain)
{
    // Two blocks are played and the last sample is read, so a glide from an earlier gain is over
    // by then. The input of 0.125 scales back exactly.
    return chain.play (constant (0.125f, 1024)).back() * 8.0f;
}

juce::ValueTree gainNode (double gain, const juce::Identifier& source = DVT::SourceType::Voice)
{
    return effectNode (EffectType::Gain, { { 0, gain } }, source);
}
} // namespace

TEST (OrvoActuators, RunsTheEffectsOfItsSourceTypeInNodeOrder)
{
    // The limiter brings 16 down to 0.944 and the next gain halves that. In another order the
    // result would differ, and the Music gain would show as a further factor of 0.25. The limiter
    // and the compressor add 256 samples of latency each.
    Chain chain ({ gainNode (16.0), effectNode (EffectType::Limiter, { { 0, 1 } }), gainNode (0.5),
                   gainNode (0.25, DVT::SourceType::Music), effectNode ("AudioEffectType.Unheard", { { 0, 0 } }),
                   effectNode (EffectType::Compressor, { { 0, "1" } }) });

    EXPECT_EQ (chain.actuators.getLatency(), 512);
    EXPECT_NEAR (chain.play (constant (1.0f, 4096)).back(), 0.5f * dbToGain (-0.5f), 1.0e-3f);

    // None of the effects belongs to Master, so the chain becomes empty and the audio passes
    // unchanged.
    chain.setSource (DVT::SourceType::Master);
    EXPECT_EQ (chain.actuators.getLatency(), 0);
    EXPECT_EQ (chain.play (noise (2.0f, 100)), noise (2.0f, 100));
}

TEST (OrvoActuators, LeavesChannelsWithoutAPartnerAlone)
{
    for (const auto& [type, value, latency] : everyEffect())
    {
        Chain chain (type, { { 0, value } });

        // In none of these cases does the second channel have both an input and an output, so
        // out[1] must keep the 7 that the caller put there.
        for (const auto& [numIn, numOut] : { std::pair { 1, 2 }, { 0, 2 }, { 2, 0 } })
        {
            float in[] { 1.0f, 1.0f }, out[] { 7.0f, 7.0f };
            chain.actuators.process (
                OrvoActuators::ProcessData ({ 0, 0, 1, numIn, numOut, { in, in + 1 }, { out, out + 1 } }));
            EXPECT_EQ (out[1], 7.0f) << type.toString();
        }
    }
}

TEST (OrvoActuators, FollowsChangesOfTheNodesAndTheirBreakPoints)
{
    Chain chain ({ gainNode (0.5) });
    // The writer refers to the node inside the chain, so its updates reach the actuators through
    // the tree.
    AudioEffectDVT writer (chain.effects.getChild (0));

    for (const auto gain : { 0.25f, 2.0f })
    {
        writer.updateBreakPoints ({ { 0, gain } });
        EXPECT_NEAR (gainOf (chain), gain, 1.0e-5f);
    }

    chain.effects.appendChild (gainNode (3.0), nullptr);
    EXPECT_NEAR (gainOf (chain), 6.0f, 1.0e-5f);

    // Without the first gain of 2, only the appended 3 is left.
    chain.effects.removeChild (0, nullptr);
    EXPECT_NEAR (gainOf (chain), 3.0f, 1.0e-5f);
}

TEST (OrvoActuators, AnEffectThatIsBypassedOrHasNoBreakPointsOnlyDelaysByItsLatency)
{
    const auto left = noise (2.0f, 2000), right = noise (2.0f, 2000, 2);

    for (const auto& [type, value, latency] : everyEffect())
    {
        Chain bypassed (type, { { 0, value } }), empty (type, Points());
        bypassed.setBypass (true);

        for (auto* chain : { &bypassed, &empty })
        {
            // The latency must not depend on whether the effect does anything, or switching the
            // bypass would shift the audio in time.
            EXPECT_EQ (chain->actuators.getLatency(), latency) << type.toString();
            EXPECT_EQ (chain->playChannels ({ left, right }),
                       (std::vector { delayed (left, latency), delayed (right, latency) }))
                << type.toString();
        }
    }
}

TEST (OrvoActuators, PlaysTheOldChainDuringARestoreAndTheNewOneAfterItInEitherOrder)
{
    for (const auto goalsFirst : { true, false })
    {
        Chain chain ({ gainNode (0.5) });
        // With goals and effects both gone, the change to Music and back must not make the
        // actuators give up the old chain: it still plays at 0.5.
        chain.instance.removeChild (chain.goals, nullptr);
        chain.instance.removeChild (chain.effects, nullptr);
        chain.setSource (DVT::SourceType::Music);
        chain.setSource (DVT::SourceType::Voice);
        EXPECT_NEAR (gainOf (chain), 0.5f, 1.0e-5f);

        // An amount of 0.5 halves the dB, so a gain of 16 becomes 4. The old amount of 1 would
        // give 16, and the old gain with the new amount 0.71.
        const auto goals = goalsNode (0.5), effects = effectsNode ({ gainNode (16.0) });
        chain.instance.appendChild (goalsFirst ? goals : effects, nullptr);
        chain.instance.appendChild (goalsFirst ? effects : goals, nullptr);
        EXPECT_NEAR (gainOf (chain), 4.0f, 1.0e-5f) << goalsFirst;
    }
}

TEST (OrvoActuators, PassesTheAudioOfAnInstanceWithoutChildren)
{
    // With no channel info, goals or effects to read, the input still has to reach the output.
    OrvoActuators actuators { juce::ValueTree (DVT::Global::Instance) };
    auto in = 0.5f, out = 0.0f;
    actuators.process (OrvoActuators::ProcessData ({ 0, 0, 1, 1, 1, { &in }, { &out } }));
    EXPECT_EQ (out, 0.5f);
}

TEST (OrvoActuators, NoStoredValueMakesTheOutputNonFinite)
{
    constexpr auto first = std::numeric_limits<int64>::min(), last = std::numeric_limits<int64>::max();
    const juce::StringArray nonsense { "nan", "inf", "-inf", "1e300", "-1e38", "1e38", "1e-44", "0", "1", "word" };
    const auto left = noise (1.0e6f, 512), right = noise (1.0e6f, 512, 2);

    for (const auto& [type, setting, latency] : everyEffect())
        for (const auto& text : nonsense)
        {
            // The compressor takes its seven numbers from one text, so each of them gets the odd
            // value at once.
            const auto value = type == EffectType::Compressor ? juce::String::repeatedString (text + "|", 7) : text;
            // The usable setting at 0 sits between odd ones, so the block at 50 interpolates from
            // good to bad. The chain is kept for all amounts, so a NaN left behind in an effect's
            // state would show up later too.
            Chain chain (type, { { first, value }, { 0, setting }, { 100, value }, { last, value } });

            for (const auto& amount : nonsense)
            {
                chain.setAmount (amount);

                // A block at last runs past the end of int64, and first / 2 lies far from both of
                // its neighbours.
                for (const auto position : { first, first / 2, int64 (50), last })
                    EXPECT_TRUE (std::ranges::all_of (chain.playChannels ({ left, right }, position), isFinite))
                        << type.toString() << " " << text << " " << amount << " " << position;
            }
        }
}

TEST (OrvoActuators, ThousandsOfGainsDoNotOverflow)
{
    // The product, 2^2000, is far beyond a float and even a double. generate makes a separate node
    // for each place.
    std::vector<juce::ValueTree> gains (2000);
    std::ranges::generate (gains, [] { return gainNode (2.0); });
    EXPECT_TRUE (isFinite (Chain (gains).play (noise (1.0f, 512))));
}

TEST (OrvoActuators, ComputesWithoutDenormalNumbers)
{
    Chain chain ({ gainNode (0.25) });
    // The input is the smallest normal float. A quarter of it would be denormal and has to come
    // out as 0.
    EXPECT_EQ (chain.play ({ std::numeric_limits<float>::min() }), Samples { 0.0f });
}

TEST (OrvoActuators, ABlockSeesEitherTheOldBreakPointsOrTheNew)
{
    Chain chain ({ gainNode (1.0) });
    std::atomic<int> blocksPlayed { 0 }, blocksMixed { 0 };

    std::jthread audioThread (
        [&] (std::stop_token stop)
        {
            // The input is constant, so a block whose first and last samples differ has mixed two
            // gains.
            for (; ! stop.stop_requested(); ++blocksPlayed)
                if (const auto out = chain.play (constant (1.0f, 8)); out.front() != out.back())
                    ++blocksMixed;
        });

    // The steps are too small for a glide, so any ramp would come from reading two versions.
    for (int round = 0; round < 200 || blocksPlayed < 1000; ++round)
    {
        // From 1.0 to 1.1 is 0.83 dB, below the step at which a gain glides.
        AudioEffectDVT (chain.effects.getChild (0)).updateBreakPoints ({ { 0, round % 2 == 0 ? 1.1 : 1.0 } });

        // These unit gains make the chain change its length without changing the sound. They stop
        // after 200 rounds, so it grows by 20 effects at most, however long the loop runs.
        if (round < 200 && round % 10 == 0)
            chain.effects.appendChild (gainNode (1.0), nullptr);
    }

    EXPECT_EQ (blocksMixed, 0);
}
