/*
 * Feeds the audio to libebur128 in steps of at most 4096 interleaved stereo frames and asks for
 * the integrated loudness at the end.
 */
#include "Lab/Loudness.h"

#include "Lab/Error.h"

#include <ebur128.h>

namespace OVM::Lab
{
double measureLoudness (const Audio& audio, double sampleRate)
{
    constexpr int numSpeakers = 2, framesPerStep = 4096;

    auto* meter = ebur128_init (numSpeakers, (unsigned long) sampleRate, EBUR128_MODE_I);

    if (meter == nullptr)
        throw Error ("Loudness cannot be measured at " + juce::String (sampleRate) + " Hz");

    std::vector<float> frames;

    for (int64 start = 0; start < audio.getNumSamples(); start += framesPerStep)
    {
        frames.clear();

        // The last step is cut short: 10000 samples go in as 4096, 4096 and 1808. The modulo gives
        // both speakers channel 0 of mono audio, which measures about 3 dB louder than one speaker
        // would.
        for (auto i = start; i < std::min<int64> (start + framesPerStep, audio.getNumSamples()); ++i)
            for (int speaker = 0; speaker < numSpeakers; ++speaker)
                frames.push_back (audio.getSample (speaker % audio.getNumChannels(), (int) i));

        ebur128_add_frames_float (meter, frames.data(), frames.size() / numSpeakers);
    }

    double loudness = 0;
    ebur128_loudness_global (meter, &loudness);
    ebur128_destroy (&meter);
    return loudness;
}
} // namespace OVM::Lab
