// A hand-made Voice instance with its actuators, and signals to play through them.
#pragma once

#include "Core/Decibels.h"
#include "Core/Identifiers.h"
#include "Effects/OrvoActuators.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace EffectType = DVT::AudioEffectType;

using Samples = std::vector<float>;
using Points = std::map<int64, juce::var>;

/** Far enough into the timeline for a new gain effect not to fade in. */
constexpr int64 midTimeline = 1'000'000;

inline Samples constant (float value, int count = 512)
{
    return Samples ((size_t) count, value);
}

inline Samples sine (double cyclesPerSample, int count)
{
    auto samples = constant (0.0f, count);

    // The phase comes from the index in double precision, so no rounding error adds up over a long
    // tone.
    for (int i = 0; i < count; ++i)
        samples[i] = (float) std::sin (juce::MathConstants<double>::twoPi * cyclesPerSample * i);

    return samples;
}

// The same arguments give the same samples, so a test can call this once for the input and again
// for the expected output. Two channels that must differ need different seeds.
inline Samples noise (float peak, int count, int seed = 1)
{
    juce::Random random (seed);
    auto samples = constant (0.0f, count);
    std::ranges::generate (samples, [&] { return peak * (2.0f * random.nextFloat() - 1.0f); });
    return samples;
}

// Keeps the length: zeros go in at the front and as many samples drop off the end, just as a block
// of output looks behind an effect with that latency.
inline Samples delayed (Samples samples, int delay)
{
    samples.insert (samples.begin(), (size_t) delay, 0.0f);
    samples.resize (samples.size() - (size_t) delay);
    return samples;
}

inline bool isFinite (const Samples& samples)
{
    return std::ranges::all_of (samples, [] (float sample) { return std::isfinite (sample); });
}

/** An effect of the Leveling goal. */
inline juce::ValueTree effectNode (const juce::Identifier& type, const Points& points,
                                   const juce::Identifier& source = DVT::SourceType::Voice)
{
    // The goal and source type match those of goalsNode, so that its amount and bypass apply to
    // this effect.
    juce::ValueTree node (DVT::Effects::AudioEffect,
                          { { DVT::AudioEffect::Type, type.toString() },
                            { DVT::AudioEffect::BelongsToSourceType, source.toString() },
                            { DVT::AudioEffect::BelongsToSoundGoal, DVT::SoundGoalType::Leveling.toString() } });

    // The map hands over the points in ascending order of position. Empty points give an effect
    // without break points, which is a case of its own in the tests.
    for (const auto& [position, value] : points)
        node.appendChild (
            { DVT::AudioEffect::BreakPoint,
              { { DVT::EffectBreakPoint::SampleInHost, position }, { DVT::EffectBreakPoint::Value, value } } },
            nullptr);

    return node;
}

// A ValueTree has one parent at most, so each effect in the list has to be a node of its own, not
// one that already sits in another tree.
inline juce::ValueTree effectsNode (const std::vector<juce::ValueTree>& effects)
{
    juce::ValueTree node (DVT::Instance::Effects);

    for (const auto& effect : effects)
        node.appendChild (effect, nullptr);

    return node;
}

/** Holds the Voice's Leveling goal. */
inline juce::ValueTree goalsNode (const juce::var& amount = 1)
{
    return { DVT::Instance::SoundGoals,
             {},
             { { DVT::SoundGoals::SoundGoalModule,
                 { { DVT::SoundGoalModule::Type, DVT::SoundGoalType::Leveling.toString() },
                   { DVT::SoundGoalModule::BelongsToSourceType, DVT::SourceType::Voice.toString() },
                   { DVT::SoundGoalModule::Amount, amount } } } } };
}

// Keeps handles to the nodes inside the instance. A ValueTree refers to shared data, so a change
// through goals, effects or channelInfo is a change to the tree that the actuators were given.
struct Chain
{
    explicit Chain (const std::vector<juce::ValueTree>& effectNodes) : effects (effectsNode (effectNodes)) {}
    // Shorthand for a chain of a single effect on the Voice.
    Chain (const juce::Identifier& type, const Points& points) : Chain (std::vector { effectNode (type, points) }) {}

    void setAmount (const juce::var& amount)
    {
        goals.getChild (0).setProperty (DVT::SoundGoalModule::Amount, amount, nullptr);
    }
    // goalsNode sets no Bypass property, so a chain starts without one.
    void setBypass (bool bypass) { goals.getChild (0).setProperty (DVT::SoundGoalModule::Bypass, bypass, nullptr); }
    void setSource (const juce::Identifier& type)
    {
        channelInfo.setProperty (DVT::ChannelInfo::Type, type.toString(), nullptr);
    }

    /** Plays one or two channels from `position` on. */
    std::vector<Samples> playChannels (std::vector<Samples> in, int64 position = midTimeline, int blockSize = 512)
    {
        // The first channel sets the length for all, so the others must be at least as long.
        const auto length = (int) in[0].size();
        std::vector out (in.size(), constant (0.0f, length));

        // Cuts the signal into blocks as a host would, each with its own position. The last may be
        // shorter: 1024 samples in blocks of 100 end with one of 24.
        for (int start = 0; start < length; start += blockSize)
        {
            OrvoActuators::ProcessData data;
            data.position = position + start;
            data.numSamples = std::min (blockSize, length - start);
            data.numInputChannels = data.numOutputChannels = (int) in.size();

            for (size_t c = 0; c < in.size(); ++c)
            {
                // The pointers move on with the block, while the buffers stay put until the loop
                // is done.
                data.in[c] = in[c].data() + start;
                data.out[c] = out[c].data() + start;
            }

            actuators.process (data);
        }

        return out;
    }

    // The actuators live on between calls, so what an effect remembers from one call carries into
    // the next, even at the same position. The compressor tests need this to hear a release; a
    // test that wants a fresh effect makes a new Chain.
    Samples play (const Samples& mono, int64 position = midTimeline, int blockSize = 512)
    {
        return playChannels ({ mono }, position, blockSize)[0];
    }

    juce::ValueTree channelInfo { DVT::Instance::ChannelInfo,
                                  { { DVT::ChannelInfo::Type, DVT::SourceType::Voice.toString() } } };
    juce::ValueTree goals = goalsNode();
    juce::ValueTree effects;
    // Members are initialised in the order of their declaration: the three child nodes must come
    // before the instance that takes them in, and the instance before the actuators.
    juce::ValueTree instance { DVT::Global::Instance, {}, { channelInfo, goals, effects } };
    OrvoActuators actuators { instance };
};
} // namespace OVM::Test
