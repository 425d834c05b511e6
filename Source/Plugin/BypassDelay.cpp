/*
 * Input goes into one ring per channel, and process() then overwrites the block with delayed
 * samples; listen() only fills the rings, so that a later bypass has a past to play.
 */
#include "Plugin/BypassDelay.h"

namespace OVM
{
// 10000 samples go as 4096, 4096 and 1808. Writing before the action lets process() work in place.
// Channels beyond maxChannels are left alone.
template <typename Action>
void BypassDelay::forEachPiece (const juce::AudioBuffer<float>& block, Action afterWriting)
{
    for (int channel = 0; channel < std::min (block.getNumChannels(), OrvoDefines::maxChannels); ++channel)
    {
        for (int offset = 0; offset < block.getNumSamples(); offset += pieceSamples)
        {
            const auto count = std::min (pieceSamples, block.getNumSamples() - offset);
            rings[(size_t) channel].write (block.getReadPointer (channel, offset), count);
            afterWriting (channel, offset, count);
        }
    }
}

void BypassDelay::clear()
{
    for (auto& ring : rings)
        ring.clear();
}

void BypassDelay::listen (const juce::AudioBuffer<float>& block)
{
    forEachPiece (block, [] (int, int, int) {});
}

void BypassDelay::process (juce::AudioBuffer<float>& block, int latency)
{
    forEachPiece (block, [&] (int channel, int offset, int count)
                  { rings[(size_t) channel].get (latency, block.getWritePointer (channel, offset), count); });
}
} // namespace OVM
