// The bounds that keep the effects' output finite whatever a restored project holds. Any thread.
//
// They lie far outside anything that a mix uses. An effect gets samples within `largestSample` and settings within
// `largestSetting`, so that no product of them comes near the largest float.
#pragma once

#include "Core/Decibels.h"

namespace OVM::Bounds
{
constexpr float largestSample = 1.0e9f;
constexpr float largestSetting = 1.0e6f;
constexpr float largestGainDb = 120.0f;

/** A stored number as an effect may use it. NaN reads as 0, like any other text that is no number. */
inline float setting (double stored)
{
    return std::isnan (stored) ? 0.0f : (float) std::clamp<double> (stored, -largestSetting, largestSetting);
}

inline float gainFromDb (float db)
{
    return dbToGain (std::min (db, largestGainDb));
}
} // namespace OVM::Bounds
