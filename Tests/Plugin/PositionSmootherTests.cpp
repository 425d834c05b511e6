/*
 * Feeds a PositionSmoother rows of consecutive 512-sample blocks and checks what it answers for
 * each. The rows of a case build on one another, because the smoother judges a reported position
 * by the blocks before it; their order is therefore part of the test. Each case begins with a new
 * smoother, so the cases themselves are independent.
 */
#include "Plugin/PositionSmoother.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace
{
    struct Block
    {
        int64 reported;
        bool playing, offline;
        int64 placed;
        bool standingStill;
        // Samples before this block that were first taken as standing still and turn out to have
        // been played. Only one row expects any: an export's block at 0 looks at rest until the
        // next comes at 512, which then reports the 512 samples before it.
        int wentOnBefore = 0;
    };

    // Names for the two flags of a row. still is a value of playing, what the host says, and not
    // of standingStill, what the smoother concludes: a row may hold still and yet expect false.
    constexpr auto still = false, plays = true, realTime = false, offline = true;
} // namespace

TEST (PositionSmoother, AbsorbsJitterFollowsJumpsAndStartsPlayWhereTheHostSaysAfterStandingStill)
{
    // In the jitter case, the block after 1000 is due at 1512, so a reported 1513 is placed there,
    // and 2048 goes to 2024, where the blocks so far lead. 10000 is too far from the 2536 then due
    // and is taken as it is. After standing still nothing is due, so 700 stays 700.
    const std::vector<std::pair<const char*, std::vector<Block>>> cases {
        { "steady", { { 0, plays, realTime, 0, false }, { 512, plays, realTime, 512, false } } },
        { "jitter and a jump",
          { { 1000, plays, realTime, 1000, false },
            { 1513, plays, realTime, 1512, false },
            { 2048, plays, realTime, 2024, false },
            { 10000, plays, realTime, 10000, false } } },
        { "play near where it stood",
          { { 0, still, realTime, 0, true },
            { 0, still, realTime, 0, true },
            { 512, plays, realTime, 512, false },
            { 1024, plays, realTime, 1024, false } } },
        { "play a little further on",
          { { 0, still, realTime, 0, true },
            { 700, plays, realTime, 700, false },
            { 1212, plays, realTime, 1212, false } } },
        { "an export near where it stood",
          { { 0, still, realTime, 0, true },
            { 512, still, offline, 512, false },
            { 1024, still, offline, 1024, false },
            { 1537, still, offline, 1536, false } } },
        { "an export that begins standing still",
          { { 7000, plays, realTime, 7000, false },
            { 1024, still, offline, 1024, false }, // a jump, which may be the export's first block
            { 1024, still, offline, 1024, true },
            { 1024, still, offline, 1024, true },
            { -9216, plays, offline, -9216, false },
            { -8704, plays, offline, -8704, false } } },
        { "an export that begins standing where the transport stood",
          { { 0, still, realTime, 0, true },
            { 0, still, offline, 0, true },
            { 0, still, offline, 0, true },
            { -8192, plays, offline, -8192, false },
            { -7680, plays, offline, -7680, false } } },
        { "an export that begins where the transport stood, from a host that never says that it plays",
          { { 0, still, realTime, 0, true },
            { 0, still, realTime, 0, true },
            { 0, still, offline, 0, true },           // it may stand still
            { 512, still, offline, 512, false, 512 }, // it went on
            { 1024, still, offline, 1024, false } } },
        { "play where it stood", { { 3000, still, realTime, 3000, true }, { 3000, plays, realTime, 3000, false } } },
        { "a host that never says that it plays",
          { { 0, still, realTime, 0, true },      // a first block may stand still
            { 512, still, realTime, 512, false }, // it goes on
            { 1024, still, realTime, 1024, false },
            { 1024, still, realTime, 1024, true }, // it repeats
            { 1536, still, realTime, 1536, false },
            { 9000, still, realTime, 9000, true } } }, // it jumps
    };

    for (const auto& [name, blocks] : cases)
    {
        PositionSmoother smoother;

        // Bound by position, so the names must follow the order of the fields in Block.
        for (const auto& [reported, playing, isOffline, placed, standingStill, wentOnBefore] : blocks)
        {
            juce::AudioPlayHead::PositionInfo transport;
            transport.setTimeInSamples (reported);
            transport.setIsPlaying (playing);

            const auto [position, stands, wentOn] = smoother.place (transport, 512, isOffline);
            EXPECT_EQ (position, placed) << name << ", reported " << reported;
            EXPECT_EQ (stands, standingStill) << name << ", reported " << reported;
            EXPECT_EQ (wentOn, wentOnBefore) << name << ", reported " << reported;
        }
    }
}
} // namespace OVM::Test
