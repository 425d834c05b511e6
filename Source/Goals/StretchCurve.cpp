/*
 * Cuts a loudness series into stretches of sound, flattens each to one level and turns that level
 * into gains. processLoudness() runs the steps in this order, and the caller's rule decides how a
 * stretch is measured. Ducking is subtracted point by point afterwards, so it can vary within a
 * stretch while the makeup stays constant.
 */
#include "Goals/StretchCurve.h"

namespace OVM::StretchCurve
{
namespace
{
    // Two thresholds keep a level that hovers around one of them from chopping up a stretch: it
    // takes -72 dB to open one, but only blocks below -84 count towards its end.
    constexpr float soundFromDb = -72.0f;
    constexpr float silenceBelowDb = -84.0f;
    constexpr double shortestSilenceSeconds = 0.1;
    constexpr float lowestMusicLevelDb = -30.0f;
    constexpr float effectRangeDb = 24.0f;
    constexpr float powerlessEffectLevelDb = -50.0f;

    Series withLevel (Series stretch, float levelDb)
    {
        for (auto& point : stretch)
            point.db = levelDb;

        return stretch;
    }

    void removeQuietTail (Series& stretch)
    {
        // Ends at the first point at the latest, which was loud enough to open the stretch.
        while (stretch.back().db < soundFromDb)
            stretch.pop_back();
    }
} // namespace

Series processLoudness (const Series& loudness, const Controls& controls, const VoiceMap& envelope,
                        LevelRule replaceWithLevel, int sampleRate)
{
    Series curve;

    for (auto& stretch : segmentOnSilence (loudness, sampleRate))
    {
        auto gains = replaceWithLevel (std::move (stretch));

        for (auto& [position, db] : gains)
        {
            // At this point `db` holds the level of the stretch, not a gain. A level of -30
            // against a target of -20 gives 10 dB of makeup, and 6 dB of ducking leave 4.
            const auto makeupDb = controls.doMakeup ? controls.targetDb - db : 0.0f;
            db = makeupDb - getDuckAmountDb (envelope, position, controls.duckDepthDb);
        }

        std::ranges::copy (smoothenLinesWithGuards (gains, lineToleranceDb), std::back_inserter (curve));
    }

    return curve;
}

std::vector<Series> segmentOnSilence (const Series& loudness, int sampleRate)
{
    const auto silentBlocksToEnd = secondsToBlocks (shortestSilenceSeconds, sampleRate);
    std::vector<Series> stretches;
    auto isOpen = false;
    size_t silentBlocks = 0;

    for (const auto& point : loudness)
    {
        if (! isOpen)
        {
            if (point.db < soundFromDb)
                continue;

            stretches.emplace_back();
        }

        silentBlocks = point.db < silenceBelowDb ? silentBlocks + 1 : 0;
        // The first test matters when `silentBlocksToEnd` is 0: a block that is not silent must
        // still keep the stretch open.
        isOpen = silentBlocks == 0 || silentBlocks < silentBlocksToEnd;

        if (isOpen)
            stretches.back().push_back (point);
        else
            removeQuietTail (stretches.back());
    }

    return stretches;
}

Series replaceWithPercentile (Series stretch)
{
    // -30 dB is both the fallback without audible blocks and the floor. Music at -45 with a target
    // of -20 is thus raised by 10 dB, not 25.
    const auto levelDb = std::max (getLoudLevel (stretch).value_or (lowestMusicLevelDb), lowestMusicLevelDb);
    return withLevel (std::move (stretch), levelDb);
}

Series replaceWithLoudnessLevel (Series stretch)
{
    auto maximumDb = silenceDb;

    for (const auto& point : stretch)
        maximumDb = std::max (maximumDb, point.db);

    auto power = 0.0f;
    auto count = 0;

    for (const auto& point : stretch)
    {
        // Only blocks within 24 dB of the loudest count, so a long fade-out does not change the
        // level.
        if (point.db + effectRangeDb >= maximumDb)
        {
            power += juce::square (dbToGain (point.db));
            ++count;
        }
    }

    // By the root of the count, so that a long sound counts as louder than a click. The presets are tuned to that.
    if (count > 0)
        power /= std::sqrt (static_cast<float> (count));

    // Four equal blocks give 4 / 2 = 2 times the power of one, about 3 dB more. An empty stretch
    // has no power and takes the fixed level.
    return withLevel (std::move (stretch), power > 0.0f ? gainToDb (std::sqrt (power)) : powerlessEffectLevelDb);
}
} // namespace OVM::StretchCurve
