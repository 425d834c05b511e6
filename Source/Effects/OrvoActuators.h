// An instance's effect chain: one effect for each of its active effect nodes, rebuilt whenever those change.
// Lives on the message thread (or under its lock); process and the getters are for the audio thread too.
#pragma once

#include "Core/OrvoDefines.h"
#include "State/AudioEffectDVT.h"
#include "State/ChannelInfoDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class AudioEffect;

class OrvoActuators
{
public:
    /** One block of finite samples. `in` and `out` are separate buffers. */
    struct ProcessData
    {
        ProcessData() = default;
        explicit ProcessData (const OrvoDefines::IOData& io);

        /** The channels that have both an input and an output. */
        int getNumChannels() const { return std::min (numInputChannels, numOutputChannels); }

        void copyInToOut() const;

        int64 position = 0; ///< where the first sample lies on the host's timeline, the look-ahead taken off
        int numSamples = 0, numInputChannels = 0, numOutputChannels = 0;
        OrvoDefines::Channels in {}; ///< the chain overwrites these
        OrvoDefines::Channels out {};
    };

    explicit OrvoActuators (juce::ValueTree instanceNode);
    ~OrvoActuators();

    void process (const ProcessData& data);

    /** In samples. */
    int64 getLatency() const { return latency; }

    /** The compressor's reduction is not metered. */
    float getReduction() const { return 0.0f; }

private:
    void rebuildChannelInfoTree();
    void rebuildEffectsTree();
    void rebuildAudioEffects();
    void relinkSoundGoals();

    std::mutex mutex; ///< between the audio thread's use of `effects` and their replacement
    std::atomic<int64> latency { 0 };
    InstanceDVTNoFields instance;
    std::shared_ptr<ChannelInfoDVT> channelInfo;
    std::shared_ptr<EffectsDVT> effectsTree;
    std::vector<std::shared_ptr<AudioEffect>> effects;

    JUCE_DECLARE_NON_COPYABLE (OrvoActuators)
};
} // namespace OVM
