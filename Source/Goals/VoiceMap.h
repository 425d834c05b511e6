// The steps from the loudness of the voice tracks to the envelope by which other tracks duck.
// Pure functions; any thread.
#pragma once

#include "Goals/Series.h"

namespace OVM
{
enum class HasVoice : int
{
    NoVoice,
    Voice
};

/** The host samples at which speech starts and stops, in turn. After makeRamps() it is an envelope: the corners of a
    weight that runs in straight lines between 0 (NoVoice) and 1 (Voice), and holds beyond its ends. */
using VoiceMap = std::map<int64, HasVoice>;

/** All of the steps below. Empty when nobody speaks. */
VoiceMap createVoiceEnvelope (const std::vector<Series>& voices, int sampleRate);

float getMaxSiblingLoudness (const std::vector<Series>& voices);

/** Where any of the voices is above the threshold. */
VoiceMap createHasVoiceMap (const std::vector<Series>& voices, float thresholdDb, int sampleRate);
VoiceMap loudnessToHasVoice (const Series& loudness, float thresholdDb);
VoiceMap mergeHasVoiceMaps (const std::vector<VoiceMap>& maps);

/** The three steps below, in their order. The silence that a map may begin with is neither a pause nor a stop. */
VoiceMap processHasVoiceMap (const VoiceMap&, int sampleRate);
VoiceMap removeShortSilences (VoiceMap, int sampleRate);
VoiceMap removeShortSound (VoiceMap, int sampleRate);
VoiceMap makeRamps (const VoiceMap&, int sampleRate);

/** The envelope's weight at a position, times the depth. */
float getDuckAmountDb (const VoiceMap& envelope, int64 position, float depthDb);
} // namespace OVM
