// A processor with just enough of a host around it. Made on the message thread.
#pragma once

#include "Plugin/OrvomixAudioProcessor.h"
#include "State/CurrentDataDVT.h"
#include "Support/RegisteredInstance.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
// Plays the host's part: as play head it reports position and playing, and as hinter it counts the
// processor's hints. Tests call prepare() before play() or process(). The position runs on from
// block to block, until exportBlocks() or the test sets it.
class HostedProcessor : private juce::AudioPlayHead, private SmartAudioProcessor::HostDirtyHinter
{
public:
    explicit HostedProcessor (SourceType::Type type = SourceType::Voice)
        : processor (instance.getRawTree(), type, false)
    {
        processor.setPlayHead (this);
        processor.addHinter (*this);
    }

    void prepare (bool offline = false, int blockSize = 512, double sampleRate = 48000.0)
    {
        processor.setNonRealtime (offline);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void process (juce::AudioBuffer<float>& block)
    {
        processor.processBlock (block, midi);
        // Moves on only after the block, so that getPosition() gives the block's start during
        // processBlock() and the next tone joins on without a jump.
        position += block.getNumSamples();
    }

    /** A stereo tone of 1 kHz, in step with the timeline. */
    juce::AudioBuffer<float> makeTone (int numSamples, float amplitude = 0.1f) const
    {
        juce::AudioBuffer<float> tone (2, numSamples);

        // 48 samples make one cycle, which is 1 kHz only at 48000 Hz. The second block of 512
        // starts at sample 512, in the middle of the eleventh cycle.
        for (int i = 0; i < numSamples; ++i)
            tone.setSample (
                0, i,
                amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * (double) (position + i) / 48.0));

        tone.copyFrom (1, 0, tone, 0, 0, numSamples);
        return tone;
    }

    /** Gives the last block's output. */
    juce::AudioBuffer<float> play (int numBlocks, int blockSize = 512, float amplitude = 0.1f)
    {
        juce::AudioBuffer<float> block;

        // With zero blocks the loop never runs and the result is a buffer without channels or
        // samples.
        while (--numBlocks >= 0)
            process (block = makeTone (blockSize, amplitude));

        return block;
    }

    // Renders from the start of the timeline with the default block size and rate, which prepare()
    // and play() share. The processor stays in offline mode until the next prepare().
    void exportBlocks (int numBlocks)
    {
        position = 0;
        prepare (true);
        play (numBlocks);
        processor.releaseResources();
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    void restore (const juce::MemoryBlock& blob)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    InstancePlayState::State getPlayState() const { return instance.playState.get().value; }

    // Declared before the processor, which is built on this instance's tree and so must also be
    // destroyed first.
    InstanceDVT instance { GlobalData::get()->createNewInstance() };
    OrvomixAudioProcessor processor;
    int64 position = 0;
    bool playing = true;
    // Atomic, so that a hint may come from another thread than the one that reads the count.
    std::atomic<int> numHints { 0 };

private:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples (position);
        info.setIsPlaying (playing);
        return info;
    }

    void hintHostDirty() override { ++numHints; }

    juce::MidiBuffer midi;
};
} // namespace OVM::Test
