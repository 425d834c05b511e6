// Level conversion in single precision, with -100 dB as silence. Any thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
constexpr float silenceDb = -100.0f;

inline float gainToDb (float gain)
{
    return juce::Decibels::gainToDecibels (gain, silenceDb);
}

inline float dbToGain (float db)
{
    return juce::Decibels::decibelsToGain (db, silenceDb);
}
} // namespace OVM
