// Levels along the host's timeline, and the arithmetic on them that several goals share. Pure functions; any thread.
#pragma once

#include "Core/Decibels.h"
#include "Core/OrvoDefines.h"

namespace OVM
{
struct SeriesPoint
{
    int64 position = 0; ///< host sample
    float db = 0.0f;

    bool operator== (const SeriesPoint&) const = default;
};

/** A loudness for each analysed block, or a gain curve. In ascending position. */
using Series = std::vector<SeriesPoint>;

constexpr int64 blockSamples = OrvoDefines::analysisBlockSamples;

/** Truncates, which the stored curves rely on: 0.7 s at 44100 Hz are 30869 samples. */
int64 secondsToSamples (double seconds, int sampleRate);
size_t secondsToBlocks (double seconds, int sampleRate);

/** The value at `position` on the straight line through two points. */
float interpolate (SeriesPoint from, SeriesPoint to, int64 position);

/** The value that would stand at `rank`, counted from 0, in ascending order. */
float getValueOfRank (std::vector<float> values, size_t rank);

/** How loud the loud passages are, or nothing when fewer than `leastBlocks` blocks are audible. */
std::optional<float> getLoudLevel (const Series& loudness, size_t leastBlocks = 1);

/** The level of a whole track. It is the target until enough has been heard, and never far below the target. */
float getTrackLevel (const Series& loudness, float targetDb, int sampleRate);

/** Thins a gain curve to its corners, and returns it to 0 dB one block outside of whatever was analysed. */
Series smoothenLinesWithGuards (const Series& gains, float toleranceDb);

constexpr float lineToleranceDb = 0.001f;

/** Linear gains, as the gain effect plays them. Of two points at one position the later counts, and no points
    at all leave the audio as it is. */
std::map<int64, juce::var> toBreakPoints (const Series& gains);

/** For debugging: writes a series to standard output as an initialiser that can be pasted into a test. */
void printGainDBMap (const Series&);
} // namespace OVM
