// The steps from a voice's loudness to the gain curve that levels it. Pure functions; any thread.
#pragma once

#include "Goals/Series.h"

namespace OVM::VoiceCurve
{
/** All of the steps below: gains in dB that bring the loud parts of the speech to the target. */
Series processLoudness (const Series& loudness, float targetDb, int sampleRate);

/** The gain that would bring each block to the target. */
Series inverseToTargetGain (Series loudness, float targetDb);

/** Replaces each gain by a percentile of those around it. A low one follows the loud blocks. */
Series percentilate (const Series& gains, float percentile, float windowSeconds, int sampleRate);

/** Gives pauses, which ask for enormous gains, a moderate one. */
Series bypassSilence (Series gains);

/** Flattens boosts of under three seconds, unless they lie close to a lasting one. */
Series removeShortBoosts (Series gains, int sampleRate);

/** Fills dips of under a second. */
Series removeShortDips (Series gains, int sampleRate);
} // namespace OVM::VoiceCurve
