/*
 * Measures the level of a loudness series and reduces a gain series to the break points that an
 * effect plays. getTrackLevel() builds on getLoudLevel(), which ranks the audible blocks. Gain
 * curves pass through smoothenLinesWithGuards(), which works in dB, and then through
 * toBreakPoints(), which makes them linear.
 */
#include "Goals/Series.h"

namespace OVM
{
namespace
{
    constexpr float audibleAboveDb = -50.0f;
    constexpr float loudPercentile = 0.98f;
    constexpr double leastHeardSeconds = 2.0;
    constexpr float largestTrackBoostDb = 18.0f;
    constexpr int64 longestStepSamples = 4 * blockSamples; // anything longer is a gap in the analysis

    SeriesPoint guardBefore (SeriesPoint point)
    {
        return { point.position - blockSamples, 0.0f };
    }

    SeriesPoint guardAfter (SeriesPoint point)
    {
        return { point.position + blockSamples, 0.0f };
    }

    bool isGapBetween (SeriesPoint earlier, SeriesPoint later)
    {
        return later.position - earlier.position > longestStepSamples;
    }

    // Needs a `result` that is not empty, as its last point starts the line to `next`. With 0 dB
    // kept, 1 dB here and 2 dB next, evenly spaced, the line passes through 1 and the point is
    // dropped. With 1 dB next it passes through 0.5, so the point stays.
    void addInnerPoint (Series& result, SeriesPoint previous, SeriesPoint point, SeriesPoint next, float toleranceDb)
    {
        if (isGapBetween (previous, point))
            result.push_back (guardBefore (point));

        if (std::abs (interpolate (result.back(), next, point.position) - point.db) >= toleranceDb)
            result.push_back (point);

        if (isGapBetween (point, next))
        {
            // A point dropped as part of a line is needed after all before a gap. Without it the
            // curve would slope from an older corner straight to the guard.
            if (result.back().position != point.position)
                result.push_back (point);

            result.push_back (guardAfter (point));
        }
    }
} // namespace

int64 secondsToSamples (double seconds, int sampleRate)
{
    return static_cast<int64> (sampleRate * seconds);
}

size_t secondsToBlocks (double seconds, int sampleRate)
{
    return static_cast<size_t> (secondsToSamples (seconds, sampleRate) / blockSamples);
}

// The two positions must differ, or this divides by zero.
float interpolate (SeriesPoint from, SeriesPoint to, int64 position)
{
    const auto start = static_cast<float> (from.position);
    return (static_cast<float> (position) - start) * (to.db - from.db) / (static_cast<float> (to.position) - start)
           + from.db;
}

// Works on its own copy, which nth_element reorders. `rank` must be less than the number of
// values.
float getValueOfRank (std::vector<float> values, size_t rank)
{
    const auto wanted = values.begin() + static_cast<std::ptrdiff_t> (rank);
    std::ranges::nth_element (values, wanted);
    return *wanted;
}

std::optional<float> getLoudLevel (const Series& loudness, size_t leastBlocks)
{
    std::vector<float> audible;

    for (const auto& point : loudness)
        if (point.db > audibleAboveDb)
            audible.push_back (point.db);

    // The test for empty is needed too, since `leastBlocks` can be 0.
    if (audible.empty() || audible.size() < leastBlocks)
        return {};

    // Truncated, so 10 audible blocks give rank 9, the loudest, and a single block gives rank 0.
    const auto rank = static_cast<size_t> (static_cast<float> (audible.size()) * loudPercentile);
    return getValueOfRank (std::move (audible), rank);
}

float getTrackLevel (const Series& loudness, float targetDb, int sampleRate)
{
    const auto level = getLoudLevel (loudness, secondsToBlocks (leastHeardSeconds, sampleRate));
    // The floor limits the boost: for a target of -16 dB, a track at -40 counts as -34 and gets 18
    // dB, not 24.
    return std::max (level.value_or (targetDb), targetDb - largestTrackBoostDb);
}

Series smoothenLinesWithGuards (const Series& gains, float toleranceDb)
{
    if (gains.empty())
        return {};

    const auto first = gains.front();
    Series result { guardBefore (first), first };

    if (gains.size() == 1 || gains[1].position != first.position + blockSamples)
        result.push_back (guardAfter (first));

    if (gains.size() == 1)
        return result;

    for (size_t i = 1; i + 1 < gains.size(); ++i)
        addInnerPoint (result, gains[i - 1], gains[i], gains[i + 1], toleranceDb);

    // One block on its own, as a seek leaves it, says too little to set a gain.
    const auto beforeLast = gains[gains.size() - 2];
    // After a gap, `beforeLast` and its guard are already in the result and are added again with
    // equal values. toBreakPoints() merges such duplicates by position.
    const auto last = isGapBetween (beforeLast, gains.back()) ? beforeLast : gains.back();
    result.push_back (last);
    result.push_back (guardAfter (last));
    return result;
}

std::map<int64, juce::var> toBreakPoints (const Series& gains)
{
    if (gains.empty())
        return { { 0, 1.0 } };

    std::map<int64, juce::var> breakPoints;

    // The hint makes ascending input cheap to insert. A position out of order is still placed
    // correctly.
    for (const auto& [position, db] : gains)
        breakPoints.insert_or_assign (breakPoints.end(), position, static_cast<double> (dbToGain (db)));

    return breakPoints;
}

void printGainDBMap (const Series& series)
{
    constexpr auto pointsInLine = 4;
    auto numPrinted = 0;
    std::cout << "{ ";

    for (const auto& [position, db] : series)
        std::cout << "{ " << position << ", " << db << " }, " << (++numPrinted % pointsInLine == 0 ? "\n" : "");

    std::cout << "};" << std::endl;
}
} // namespace OVM
