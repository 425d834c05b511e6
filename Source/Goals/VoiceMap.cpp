/*
 * Reduces the loudness of several voice tracks to one envelope and reads gains from it. A single
 * threshold, taken from the loudest point of the voices together, turns each non-empty series into
 * a map of state changes; the maps are merged by counting who speaks. Short silences go first,
 * then short sounds, and each change that is left becomes the two corners of a ramp. The steps
 * share no state, but they rely on maps whose states alternate.
 */
#include "Goals/VoiceMap.h"

#include <ranges>

namespace OVM
{
namespace
{
    constexpr float quietestMaximumDb = -120.0f;
    constexpr float voiceRangeDb = 40.0f;
    constexpr float lowestThresholdDb = -55.0f;
    constexpr double shortestPauseSeconds = 2.0;  // a breath must not let the music swell
    constexpr double shortestSpeechSeconds = 1.0; // nor a cough push it down
    constexpr double rampSeconds = 0.7;
    constexpr double rampLeadSeconds = 0.25; // the part of a ramp that lies outside the speech

    // Positions mark the starts of blocks, so the last block's length is added. The series must
    // not be empty.
    int64 getEnd (const Series& series)
    {
        return series.back().position + blockSamples;
    }

    /** From `entry` on, erases each region of the given state that is too short, with the entry that ends it. */
    void eraseShortRegions (VoiceMap& map, VoiceMap::iterator entry, HasVoice state, int64 shortestSamples)
    {
        while (entry != map.end() && std::next (entry) != map.end())
        {
            // Erasing both entries lets the region before run on, so the states still alternate.
            // With a shortest silence of 200, Voice 0, NoVoice 100, Voice 150, NoVoice 900 becomes
            // Voice 0, NoVoice 900. The last region has no known end and stays.
            const auto next = std::next (entry);
            const auto isShort = entry->second == state && next->first - entry->first < shortestSamples;
            entry = isShort ? map.erase (entry, std::next (next)) : next;
        }
    }

    template <typename Map>
    auto findFirstVoice (Map& map)
    {
        return std::ranges::find (map, HasVoice::Voice, &VoiceMap::value_type::second);
    }

    // Positions must ascend, as the last entry is taken for the state so far. An empty map takes
    // either state.
    void appendIfChanged (VoiceMap& map, int64 position, bool isVoice)
    {
        const auto state = isVoice ? HasVoice::Voice : HasVoice::NoVoice;

        if (map.empty() || map.rbegin()->second != state)
            map.emplace_hint (map.end(), position, state);
    }
} // namespace

VoiceMap createVoiceEnvelope (const std::vector<Series>& voices, int sampleRate)
{
    // A maximum of -10 dB gives a threshold of -50 dB; one of -30 dB would give -70 dB and is
    // raised to -55 dB.
    const auto thresholdDb = std::max (lowestThresholdDb, getMaxSiblingLoudness (voices) - voiceRangeDb);
    return processHasVoiceMap (createHasVoiceMap (voices, thresholdDb, sampleRate), sampleRate);
}

float getMaxSiblingLoudness (const std::vector<Series>& voices)
{
    auto maximumDb = quietestMaximumDb;

    for (const auto& voice : voices)
        for (const auto& point : voice)
            maximumDb = std::max (maximumDb, point.db);

    return maximumDb;
}

VoiceMap createHasVoiceMap (const std::vector<Series>& voices, float thresholdDb, int sampleRate)
{
    auto heard = voices | std::views::filter ([] (const auto& voice) { return ! voice.empty(); });

    // The maximum below needs at least one series. A lone NoVoice later yields an empty envelope.
    if (heard.empty())
        return { { 0, HasVoice::NoVoice } };

    const auto latestEnd = std::ranges::max (heard | std::views::transform (getEnd));
    std::vector<VoiceMap> maps;

    for (const auto& voice : heard)
    {
        auto& map = maps.emplace_back (loudnessToHasVoice (voice, thresholdDb));

        // Speech at the end of what is known probably goes on, but not on a track that the others have left behind.
        if (latestEnd - getEnd (voice) > secondsToSamples (shortestPauseSeconds, sampleRate))
            appendIfChanged (map, getEnd (voice), false);
    }

    return mergeHasVoiceMaps (maps);
}

VoiceMap loudnessToHasVoice (const Series& loudness, float thresholdDb)
{
    VoiceMap map;

    for (const auto& point : loudness)
        appendIfChanged (map, point.position, point.db > thresholdDb);

    return map;
}

VoiceMap mergeHasVoiceMaps (const std::vector<VoiceMap>& maps)
{
    // Voices at 0 to 100 and 50 to 200 give +1, +1, -1, -1, hence counts of 1, 2, 1, 0 and speech
    // from 0 to 200. Where one stops as another starts, the changes cancel out and leave no gap.
    std::map<int64, int> changesInSpeakers;

    for (const auto& map : maps)
    {
        auto wasSpeaking = 0;

        for (const auto& [position, state] : map)
        {
            const auto isSpeaking = state == HasVoice::Voice ? 1 : 0;
            changesInSpeakers[position] += isSpeaking - std::exchange (wasSpeaking, isSpeaking);
        }
    }

    VoiceMap merged;
    auto speakers = 0;

    for (const auto& [position, change] : changesInSpeakers)
    {
        speakers += change;
        appendIfChanged (merged, position, speakers > 0);
    }

    return merged;
}

VoiceMap processHasVoiceMap (const VoiceMap& map, int sampleRate)
{
    // Silences go first so that broken speech is judged as a whole: 0.6 s, a pause of 1 s and 0.6
    // s count as 2.2 s and stay, whereas the other order would erase both parts.
    return makeRamps (removeShortSound (removeShortSilences (map, sampleRate), sampleRate), sampleRate);
}

VoiceMap removeShortSilences (VoiceMap map, int sampleRate)
{
    eraseShortRegions (map, findFirstVoice (map), HasVoice::NoVoice,
                       secondsToSamples (shortestPauseSeconds, sampleRate));
    return map;
}

VoiceMap removeShortSound (VoiceMap map, int sampleRate)
{
    eraseShortRegions (map, map.begin(), HasVoice::Voice, secondsToSamples (shortestSpeechSeconds, sampleRate));
    return map;
}

VoiceMap makeRamps (const VoiceMap& map, int sampleRate)
{
    const auto outside = secondsToSamples (rampLeadSeconds, sampleRate);
    const auto inside = secondsToSamples (rampSeconds, sampleRate) - outside;
    VoiceMap envelope;

    for (const auto& [position, state] : std::ranges::subrange (findFirstVoice (map), map.end()))
    {
        // Speech from 10 s to 20 s gets corners at 9.75 (0), 10.45 (1), 19.55 (1) and 20.25 (0).
        // The minimum lengths of speech and pause keep neighbouring ramps from crossing. Speech at
        // 0 puts a corner at a negative position, so the ramp is already under way there.
        const auto intoSpeech = state == HasVoice::Voice ? 1 : -1;
        envelope[position - intoSpeech * outside] = HasVoice::NoVoice;
        envelope[position + intoSpeech * inside] = HasVoice::Voice;
    }

    return envelope;
}

float getDuckAmountDb (const VoiceMap& envelope, int64 position, float depthDb)
{
    if (envelope.empty())
        return 0.0f;

    const auto toPoint = [=] (VoiceMap::const_iterator corner) {
        return SeriesPoint { corner->first, corner->second == HasVoice::Voice ? depthDb : 0.0f };
    };

    // The first corner strictly after the position. With a depth of -12 dB and corners at 9.75 s
    // and 10.45 s, 10.1 s lies halfway and gives -6 dB.
    const auto next = envelope.upper_bound (position);

    if (next == envelope.begin())
        return toPoint (next).db;

    const auto previous = toPoint (std::prev (next));
    return next == envelope.end() ? previous.db : interpolate (previous, toPoint (next), position);
}
} // namespace OVM
