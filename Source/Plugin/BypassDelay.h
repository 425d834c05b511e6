// Keeps a bypassed track in time with the others: the host goes on compensating the latency that we report.
// Audio thread.
#pragma once

#include "Core/OrvoDefines.h"
#include "Engine/RingBuffer.h"

namespace OVM
{
class BypassDelay
{
public:
    void clear();

    /** Takes in a block that is not bypassed, so that a bypass can begin without a gap. */
    void listen (const juce::AudioBuffer<float>&);

    void process (juce::AudioBuffer<float>&, int latency);

private:
    /** A ring holds twice the longest look-ahead, which leaves room for the effects' delay and a piece. */
    static constexpr int longestLookAhead = 65536, pieceSamples = 4096;

    template <typename Action>
    void forEachPiece (const juce::AudioBuffer<float>&, Action afterWriting);

    std::array<RingBuffer<longestLookAhead>, OrvoDefines::maxChannels> rings;
};
} // namespace OVM
