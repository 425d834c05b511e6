#include "Goals/VoiceCurve.h"

namespace OVM::VoiceCurve
{
namespace
{
    constexpr float loudSpeechPercentile = 0.1f;
    constexpr float speechWindowSeconds = 1.0f;
    constexpr size_t loudestShareDivisor = 20; // pauses get the gain of the loudest twentieth of the track
    constexpr float largestPauseGainDb = 12.0f;
    constexpr float pauseMarginDb = 24.0f;
    constexpr float largestSpeechGainDb = 30.0f;
    constexpr double boostReachSeconds = 3.0;
    constexpr double dipReachSeconds = 1.0;

    /** Short boosts and dips are looked for from either side, so the steps work with iterators of both directions. */
    template <typename Step>
    Series inBothDirections (Series gains, Step step)
    {
        step (gains.begin(), gains.end());
        step (gains.rbegin(), gains.rend());
        return gains;
    }

    int64 samplesBetween (const SeriesPoint& a, const SeriesPoint& b)
    {
        return std::abs (a.position - b.position);
    }

    /** The first point whose gain meets the condition and that lies within the reach of `origin`, or else `end`. */
    template <typename Iterator, typename Condition>
    Iterator findWithin (int64 reach, const SeriesPoint& origin, Iterator from, Iterator end, Condition condition)
    {
        for (; from != end && samplesBetween (*from, origin) < reach; ++from)
            if (condition (from->db))
                return from;

        return end;
    }

    template <typename Iterator>
    void flattenAfter (Iterator base, Iterator end)
    {
        std::for_each (base + 1, end, [&] (auto& point) { point.db = base->db; });
    }

    /** A stretch of gains above a base level. */
    struct Boost
    {
        float baseDb;
        int64 length, reach;

        template <typename Iterator>
        Iterator findEnd (Iterator origin, Iterator end) const
        {
            return findWithin (reach, *origin, origin + 1, end, [this] (float db) { return db <= baseDb; });
        }

        /** Whether, beyond this boost's near edge and closer than its length, one begins that does not end in reach. */
        template <typename Iterator>
        bool hasLastingNeighbour (const SeriesPoint& farEdge, Iterator nearEdge, Iterator end) const
        {
            const auto start =
                findWithin (reach, farEdge, nearEdge + 1, end, [this] (float db) { return db > baseDb; });
            return start != end && samplesBetween (*start, *nearEdge) < length && findEnd (start, end) == end;
        }
    };

    template <typename Iterator>
    void flattenShortBoosts (Iterator begin, Iterator end, int64 reach)
    {
        for (auto base = begin; end - base > 1; ++base)
        {
            if (! (base[1].db > base->db))
                continue;

            Boost boost { base->db, 0, reach };
            const auto boostEnd = boost.findEnd (base, end);

            if (boostEnd == end)
                continue;

            boost.length = samplesBetween (*boostEnd, base[1]);

            if (! boost.hasLastingNeighbour (*base, boostEnd, end)
                && ! boost.hasLastingNeighbour (*boostEnd, std::reverse_iterator<Iterator> (base + 1),
                                                std::reverse_iterator<Iterator> (begin)))
                flattenAfter (base, boostEnd);
        }
    }

    template <typename Iterator>
    void fillShortDips (Iterator begin, Iterator end, int64 reach)
    {
        for (auto base = begin; end - base > 1; ++base)
        {
            if (! (base[1].db < base->db))
                continue;

            const auto dipEnd = findWithin (reach, *base, base + 1, end, [&] (float db) { return db >= base->db; });

            if (dipEnd != end)
                flattenAfter (base, dipEnd);
        }
    }
} // namespace

Series processLoudness (const Series& loudness, float targetDb, int sampleRate)
{
    const auto removeShortSwings = [=] (Series gains)
    { return removeShortDips (removeShortBoosts (std::move (gains), sampleRate), sampleRate); };

    auto gains = inverseToTargetGain (loudness, targetDb);
    gains = percentilate (gains, loudSpeechPercentile, speechWindowSeconds, sampleRate);
    gains = removeShortSwings (bypassSilence (std::move (gains)));
    gains = smoothenLinesWithGuards (gains, lineToleranceDb);

    // The gain of a single block holds from there on.
    if (loudness.size() == 1)
        gains.pop_back();

    return removeShortSwings (std::move (gains));
}

Series inverseToTargetGain (Series loudness, float targetDb)
{
    // The steps that follow put gains in order, where a NaN from a damaged project has no place.
    for (auto& point : loudness)
        point.db = targetDb - (std::isfinite (point.db) ? point.db : silenceDb);

    return loudness;
}

Series percentilate (const Series& gains, float percentile, float windowSeconds, int sampleRate)
{
    const auto half = secondsToBlocks (windowSeconds / 2.0, sampleRate);
    auto result = gains;
    std::vector<float> window; // in ascending order; so short that moving its values beats any tree

    for (size_t i = 0, entering = 0; i < gains.size(); ++i)
    {
        if (i > half)
            window.erase (std::ranges::lower_bound (window, gains[i - half - 1].db));

        for (; entering <= i + half && entering < gains.size(); ++entering)
            window.insert (std::ranges::upper_bound (window, gains[entering].db), gains[entering].db);

        result[i].db = window[static_cast<size_t> (static_cast<float> (window.size()) * percentile)];
    }

    return result;
}

Series bypassSilence (Series gains)
{
    if (gains.empty())
        return gains;

    std::vector<float> values (gains.size());
    std::ranges::transform (gains, values.begin(), &SeriesPoint::db);

    const auto loudGainDb = getValueOfRank (std::move (values), gains.size() / loudestShareDivisor);
    const auto pauseGainDb = std::min (loudGainDb, largestPauseGainDb);
    const auto limitDb = std::min (pauseMarginDb + pauseGainDb, largestSpeechGainDb);

    for (auto& point : gains)
        if (point.db > limitDb)
            point.db = pauseGainDb;

    return gains;
}

Series removeShortBoosts (Series gains, int sampleRate)
{
    const auto reach = secondsToSamples (boostReachSeconds, sampleRate);
    return inBothDirections (std::move (gains), [=] (auto begin, auto end) { flattenShortBoosts (begin, end, reach); });
}

Series removeShortDips (Series gains, int sampleRate)
{
    const auto reach = secondsToSamples (dipReachSeconds, sampleRate);
    return inBothDirections (std::move (gains), [=] (auto begin, auto end) { fillShortDips (begin, end, reach); });
}
} // namespace OVM::VoiceCurve
