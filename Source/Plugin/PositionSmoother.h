// Places the host's blocks on the timeline: absorbs the jitter of its transport, and tells which blocks it sends while
// the transport stands still. The audio thread's, or a host's thread that holds the processor's engine mutex.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class PositionSmoother
{
public:
    struct Placed
    {
        int64 position = 0;

        /** What the host sends then belongs to no place on the timeline, and is not to be learned. */
        bool standingStill = false;

        /** The samples just before this block that were taken as standing still, and go on into it: the first block
            of an export that begins where the transport stood, to be learned now. */
        int wentOnBefore = 0;
    };

    /** Without a transport, a block is placed as if the host had said 0, and that it plays. */
    Placed place (const juce::Optional<juce::AudioPlayHead::PositionInfo>& transport, int numSamples, bool offline);

private:
    int64 lastPosition = 0, lastReportedPosition = -1;
    int lastNumSamples = 0;
    bool hostTellsOfPlay = false, stoodStill = false, stoodStillOffline = false; ///< the last block
};
} // namespace OVM
