// Audio in memory and in WAV files. Any thread.
#pragma once

#include "Core/Juce.h"

namespace OVM::Lab
{
using Audio = juce::AudioBuffer<float>;

struct Recording
{
    Audio audio;
    double sampleRate = 0;
};

Audio silence (int numChannels, int numSamples);

/** Adds the source, placed at `offset`, where the two overlap. A mono source goes to every channel. */
void mixInto (Audio& destination, const Audio& source, int64 offset = 0);

/** Throws an Error unless the file is a mono or stereo WAV file that holds audio. */
Recording readWav (const juce::File&);

/** Writes the whole file, or throws an Error and leaves it as it was. 32 bits are floats, which never clip. */
void writeWav (const juce::File&, const Audio&, double sampleRate, int bitsPerSample = 32);
} // namespace OVM::Lab
