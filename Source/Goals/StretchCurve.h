// The steps from the loudness of music or sound effects to a gain curve that gives each stretch of sound one level and
// ducks it under speech. Pure functions; any thread.
#pragma once

#include "Goals/VoiceMap.h"

namespace OVM::StretchCurve
{
struct Controls
{
    float targetDb = 0.0f;
    bool doMakeup = false; ///< whether stretches are brought to the target at all
    float duckDepthDb = 0.0f;
};

/** One of the two replaceWith... functions. */
using LevelRule = Series (*) (Series stretch);

/** The gains in dB; none where there is no sound. */
Series processLoudness (const Series& loudness, const Controls&, const VoiceMap& envelope, LevelRule, int sampleRate);

/** The stretches of sound, without the silence between them. */
std::vector<Series> segmentOnSilence (const Series& loudness, int sampleRate);

/** For music: gives every point the level of the stretch's loud passages. */
Series replaceWithPercentile (Series stretch);

/** For sound effects: gives every point a level that grows with the power and the length of the stretch's loud part. */
Series replaceWithLoudnessLevel (Series stretch);
} // namespace OVM::StretchCurve
