#include "Effects/OrvoActuators.h"

#include "Core/Identifiers.h"
#include "Core/Logger.h"
#include "Effects/CompressorAFX.h"
#include "Effects/GainAFX.h"
#include "Effects/LowCutAFX.h"
#include "Effects/MakeMonoAFX.h"

namespace OVM
{
namespace
{
    /** Null for a type that this version does not know. */
    std::shared_ptr<AudioEffect> createEffect (const juce::ValueTree& node)
    {
        namespace Types = DVT::AudioEffectType;

        // Compared as text, because a MultipleChoice would turn an unknown type into a gain.
        const auto type = node.getProperty (DVT::AudioEffect::Type, Types::Gain.toString()).toString();

        if (Types::Gain == juce::StringRef (type))
            return std::make_shared<GainAFX> (node);
        if (Types::MakeMono == juce::StringRef (type))
            return std::make_shared<MakeMonoAFX> (node);
        if (Types::Compressor == juce::StringRef (type))
            return std::make_shared<CompressorAFX> (node);
        if (Types::Limiter == juce::StringRef (type))
            return std::make_shared<LimiterAFX> (node);
        if (Types::LowCut == juce::StringRef (type))
            return std::make_shared<LowCutAFX> (node);

        return nullptr;
    }

    /** Makes the result so far the next effect's input. Bounded, since a long enough chain overflows with any gain. */
    void feedOutToIn (const OrvoActuators::ProcessData& data)
    {
        for (int c = 0; c < data.getNumChannels(); ++c)
            juce::FloatVectorOperations::clip (data.in[c], data.out[c], -Bounds::largestSample, Bounds::largestSample,
                                               data.numSamples);
    }
} // namespace

OrvoActuators::ProcessData::ProcessData (const OrvoDefines::IOData& io)
    : position (io.position),
      numSamples (io.numSamples),
      numInputChannels (io.numInputChannels),
      numOutputChannels (io.numOutputChannels),
      in (io.in),
      out (io.out)
{
}

void OrvoActuators::ProcessData::copyInToOut() const
{
    for (int c = 0; c < getNumChannels(); ++c)
        std::copy_n (in[c], numSamples, out[c]);
}

OrvoActuators::OrvoActuators (juce::ValueTree instanceNode) : instance (instanceNode)
{
    rebuildChannelInfoTree();
    rebuildEffectsTree();

    instance.setOnChildAdded ([this] { rebuildEffectsTree(); }, DVT::Instance::Effects);
    instance.setOnChildAdded ([this] { rebuildChannelInfoTree(); }, DVT::Instance::ChannelInfo);
    instance.setOnChildAdded ([this] { relinkSoundGoals(); }, DVT::Instance::SoundGoals);
}

OrvoActuators::~OrvoActuators() = default;

void OrvoActuators::process (const ProcessData& data)
{
    if (data.numSamples < 1)
        return;

    // In silence the envelopes decay into denormal numbers, which many processors handle very slowly.
    const juce::ScopedNoDenormals noDenormals;
    data.copyInToOut();

    const std::scoped_lock lock (mutex);

    for (const auto& effect : effects)
    {
        feedOutToIn (data);
        effect->process (data);
    }
}

void OrvoActuators::rebuildChannelInfoTree()
{
    channelInfo = std::make_shared<ChannelInfoDVT> (instance.getChannelInfo());
    channelInfo->setOnPropertyChanged ([this] { rebuildAudioEffects(); }, DVT::ChannelInfo::Type);
}

void OrvoActuators::rebuildEffectsTree()
{
    effectsTree = std::make_shared<EffectsDVT> (instance.getEffects());
    rebuildAudioEffects();

    effectsTree->setOnChildAdded ([this] { rebuildAudioEffects(); });
    effectsTree->setOnChildRemoved ([this] { rebuildAudioEffects(); });
}

void OrvoActuators::rebuildAudioEffects()
{
    Logger::log ("OrvoActuators::rebuildAudioEffects");

    // A restore changes the source type between taking the old effect nodes away and adding the new ones.
    // The old chain plays on until then.
    if (! instance.getEffects().isValid())
        return;

    std::vector<std::shared_ptr<AudioEffect>> chain;
    int64 chainLatency = 0;

    for (const auto& node : effectsTree->getActiveAudioEffects())
    {
        if (auto effect = createEffect (node))
        {
            chainLatency += effect->getLatency();
            chain.push_back (std::move (effect));
        }
    }

    const std::scoped_lock lock (mutex); // released before `chain` takes the old effects with it
    effects.swap (chain);
    latency = chainLatency;
}

// A project may store its goals after its effects, which then found no goal when they were built.
void OrvoActuators::relinkSoundGoals()
{
    if (instance.getEffects().isValid())
        for (const auto& effect : effects)
            effect->updateSoundGoalTree();
}
} // namespace OVM
