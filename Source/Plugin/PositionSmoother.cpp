#include "Plugin/PositionSmoother.h"

namespace OVM
{
/** Less than this many blocks from where the last one ended is jitter, not a jump. */
constexpr int longestJitterInBlocks = 2;

PositionSmoother::Placed PositionSmoother::place (const juce::Optional<juce::AudioPlayHead::PositionInfo>& transport,
                                                  int numSamples, bool offline)
{
    const int64 reported = transport.hasValue() ? transport->getTimeInSamples().orFallback (0) : 0;
    const auto isJitter = [this] (int64 distance)
    { return std::abs (distance) < (int64) longestJitterInBlocks * lastNumSamples; };

    // Some hosts go on sending blocks, of silence, while their transport stands still after play or an export, and
    // some begin an export with such blocks. The smoothing would place those on the timeline just after where it
    // stopped, over what has been heard there. A host that has never said that it plays, and any host in an export,
    // which some do without saying that they play, is taken as standing still only where its position does.
    const auto playing = transport.hasValue() && transport->getIsPlaying();
    hostTellsOfPlay = hostTellsOfPlay || playing;
    const auto repeats = reported == lastReportedPosition;
    const auto standingStill = transport.hasValue() && ! playing && (offline ? repeats : hostTellsOfPlay || repeats);

    // Until then, the first block where the project opened or where the transport was moved may stand still as well:
    // only the next one shows whether it goes on from there. Most hosts say that they play, but only once they do, and
    // their silence there would overwrite what the project has learned.
    const auto goesOn = isJitter (reported - (lastReportedPosition + lastNumSamples));
    const auto mayStandStill = transport.hasValue() && ! playing && ! offline && ! hostTellsOfPlay && ! goesOn;
    lastReportedPosition = reported;

    // An export's block that stands where the one before it did may be its first: an export that begins where the
    // transport stood, from a host that does not say that it plays. Only the next block shows whether it went on.
    const auto wentOn = std::exchange (stoodStillOffline, offline && standingStill) && offline && ! standingStill
                        && ! playing && goesOn;

    // Play that follows standing still starts where the host says, however near that is to where the transport stood:
    // nothing ran on in between.
    const auto wasStandingStill = std::exchange (stoodStill, standingStill || mayStandStill);
    const auto predicted = lastPosition + lastNumSamples;
    const auto smooth = ! stoodStill && ! wasStandingStill && isJitter (reported - predicted);

    const auto wentOnBefore = wentOn ? lastNumSamples : 0;
    lastPosition = smooth ? predicted : reported;
    lastNumSamples = numSamples;
    return { lastPosition, stoodStill, wentOnBefore };
}
} // namespace OVM
