// What the parts of the engine share: the block record, the analysis grid and the look-ahead preference.
#pragma once

#include "Core/Choices/Choices.h"

namespace OVM::OrvoDefines
{
constexpr int maxChannels = 2;
constexpr int analysisBlockSamples = 512;

/** Filters and dynamics are designed for this rate, whatever the host's is. The presets are tuned to that. */
constexpr int designSampleRate = 48000;

/** The length of the pieces of a block that is too long. They are even, because what counts as a jump of the host's
    position goes by the length of the piece before it. A block of no samples has no pieces, and a longest piece
    below one sample counts as one.
*/
constexpr int getPieceSamples (int numSamples, int longestPiece)
{
    if (numSamples < 1)
        return 0;

    const auto numPieces = (numSamples - 1) / std::max (longestPiece, 1) + 1;
    return (numSamples - 1) / numPieces + 1;
}

using Channels = std::array<float*, maxChannels>;

/** One audio block as it is handed to the engine. */
struct IOData
{
    int64 timeStamp = 0; ///< wall clock, ms
    int64 position = -1; ///< of the first sample on the host's timeline
    int numSamples = 0, numInputChannels = 0, numOutputChannels = 0;
    Channels in {}; ///< the engine overwrites these
    Channels out {};

    /** The host's transport stands still, or may: what it sends then belongs to no place on the timeline. */
    bool standingStill = false;

    /** The samples just before these that were sent as standing still, but went on into them: learned now. */
    int wentOnBefore = 0;
};

extern const juce::String LatencySettingKey;
constexpr auto DefaultTrackLatencySetting = LatencySetting::TwoToThe13;

// These two read the preferences file: not for the audio thread.
Choice<LatencySetting::Setting> getLatencySettingFromPrefs();
int getTrackLatencyInSamplesFromPrefs();
} // namespace OVM::OrvoDefines
