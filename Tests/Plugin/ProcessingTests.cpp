#include "Allocations.h"
#include "Core/OrvoDefines.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Support/HostedProcessor.h"

#include <gtest/gtest.h>

#include <ranges>

namespace OVM::Test
{

static CurrentDataDVT::Block waitForPosition (const HostedProcessor& host, int64 position)
{
    const CurrentDataDVT data (host.instance.getCurrentData());
    EXPECT_TRUE (waitUntil ([&] { return data.sampleInHostLookAhead.get() == position; })) << position;
    return data.getBlock();
}

TEST (Processing, TheLatencyIsFixedByThePreferenceAtConstruction)
{
    HostedProcessor before;
    PrefsStatsPropertiesFile::set (OrvoDefines::LatencySettingKey, "LatencySetting.Zero");
    before.prepare();

    EXPECT_EQ (before.processor.getLatencySamples(), 8704);
    EXPECT_EQ (HostedProcessor().processor.getLatencySamples(), 512);
    EXPECT_EQ (HostedProcessor (SourceType::Master).processor.getLatencySamples(), 1024);
}

TEST (Processing, AcceptsOnlyMonoAndStereoWithEqualSides)
{
    using Set = juce::AudioChannelSet;
    HostedProcessor host;

    for (const auto& [in, out, accepted] : { std::tuple { Set::mono(), Set::mono(), true },
                                             { Set::stereo(), Set::stereo(), true },
                                             { Set::mono(), Set::stereo(), false },
                                             { Set::create5point1(), Set::create5point1(), false } })
        EXPECT_EQ (host.processor.isBusesLayoutSupported ({ { in }, { out } }), accepted)
            << in.size() << " to " << out.size();
}

TEST (Processing, AbsorbsJitterAndFollowsJumps)
{
    HostedProcessor host;
    host.prepare();

    for (const auto& [reported, used] :
         { std::pair { 1000, 1000 }, { 1513, 1512 }, { 3047, 2024 }, { 3560, 3560 }, { -9000, -9000 } })
    {
        host.position = reported;
        host.play (1);
        EXPECT_EQ (waitForPosition (host, used).sampleInHostRealTime, used - 8704);
    }
}

TEST (Processing, MetersAreSilentUntilTheDelayedAudioArrives)
{
    HostedProcessor host (SourceType::Music);
    const CurrentDataDVT data (host.instance.getCurrentData());
    ASSERT_TRUE (waitUntil ([&] { return data.inMeterValue.get() == silenceDb; }));

    host.prepare (true); // offline, so that the default gain of a half stays
    host.play (16);
    EXPECT_EQ (waitForPosition (host, 15 * 512).inMeterValue, silenceDb);

    const auto peak = host.play (200).getMagnitude (0, 512);
    const auto levels = waitForPosition (host, 215 * 512);
    EXPECT_NEAR (levels.inMeterValue, -20.0f, 0.1f);
    EXPECT_NEAR (levels.outMeterValue, gainToDb (peak), 0.1f);
}

TEST (Processing, AnalysesWholeAlignedBlocksAndStartsAfreshAfterAJump)
{
    HostedProcessor host;
    host.prepare (true);
    host.position = 1000;
    host.play (4, 300); // up to 2200

    host.position = 100'000;
    EXPECT_GT (host.play (18).getMagnitude (0, 512), 0.01f);
    host.position = 200'000;
    EXPECT_LT (host.play (16).getMagnitude (0, 512), 1.0e-6f) << "audio from before the jump";
    host.prepare();

    std::set<int64> expected { 0, 1024, 1536 };

    for (const auto& [first, count] : { std::pair { 196, 17 }, { 391, 15 } })
        for (int block = first; block < first + count; ++block)
            expected.insert (block * 512);

    const auto loudness = getLoudness (host.instance);
    const auto starts = std::views::keys (loudness);
    EXPECT_EQ (std::set (starts.begin(), starts.end()), expected);
}

/** Blocks of silence, one at each of the positions, with the transport stopped. */
static void standStill (HostedProcessor& host, std::initializer_list<int64> positions, int blockSize = 512)
{
    host.playing = false;

    for (const auto position : positions)
    {
        host.position = position;
        host.play (1, blockSize, 0.0f);
    }
}

/** What the instance has learned, all of it written. */
static std::map<int64, double> getLearned (HostedProcessor& host)
{
    host.prepare (true);
    host.prepare();
    return getLoudness (host.instance);
}

TEST (Processing, LearnsNothingWhileTheTransportStandsStill)
{
    constexpr int numBlocks = 8;

    // A host that says that it stops, and one that never says that it plays.
    for (const auto playingWhileItPlays : { true, false })
    {
        HostedProcessor host;
        host.prepare();
        host.playing = playingWhileItPlays;
        host.play (numBlocks);
        standStill (host, { 2048, 2048, 2048, 2048, 4096, 4096, 4096, 4096 });

        // Play that starts where the transport stood starts there.
        host.playing = playingWhileItPlays;
        host.position = 4096;
        host.play (1);
        EXPECT_EQ (waitForPosition (host, 4096).sampleInHostRealTime, 4096 - 8704);

        const auto loudness = getLearned (host);
        ASSERT_EQ (loudness.size(), (size_t) numBlocks + (playingWhileItPlays ? 1 : 0));

        // Nor is the first block after a jump from a host that never says that it plays, stop or play alike: only the
        // next shows which. So its first block of play keeps the value that the project had there.
        for (const auto& [start, db] : loudness)
            EXPECT_EQ (db == -100, ! playingWhileItPlays && start == 0) << start;
    }
}

TEST (Processing, LearnsNothingAtRestBeforeTheHostHasSaidWhetherItPlays)
{
    constexpr int64 playFrom = 61440;

    // A host that says that it plays only once it does, like one that never says it, first sends blocks of silence
    // where the project opened and wherever its transport is moved. Play then shows which of the two it is.
    for (const auto tellsOfPlay : { true, false })
    {
        HostedProcessor host;
        host.prepare();
        standStill (host, { 1024, 1024, 1024, 30720, 30720, 30720 });

        host.playing = tellsOfPlay;
        host.position = playFrom;
        host.play (4);

        // Nothing is learned where it rested. A host that never says that it plays shows only with its second block
        // that it plays.
        std::set<int64> expected { 0 };

        for (auto start = tellsOfPlay ? playFrom : playFrom + 512; start < playFrom + 4 * 512; start += 512)
            expected.insert (start);

        const auto loudness = getLearned (host);
        const auto starts = std::views::keys (loudness);
        EXPECT_EQ (std::set (starts.begin(), starts.end()), expected) << tellsOfPlay;
    }
}

TEST (Processing, PlayThatResumesNearWhereTheTransportStoodStartsWhereTheHostSays)
{
    constexpr int numBlocks = 24;

    for (const auto offline : { false, true })
    {
        for (const int64 resumeAt : { 512, 700 })
        {
            HostedProcessor host;
            host.prepare();
            standStill (host, { 0, 0, 0 });

            if (offline)
                host.prepare (true);

            host.playing = true;
            host.position = resumeAt;
            host.play (numBlocks);

            std::set<int64> expected { 0 };

            for (auto start = (resumeAt + 511) / 512 * 512; start + 512 <= resumeAt + numBlocks * 512; start += 512)
                expected.insert (start);

            const auto loudness = getLearned (host);
            const auto starts = std::views::keys (loudness);
            EXPECT_EQ (std::set (starts.begin(), starts.end()), expected) << resumeAt << (offline ? " offline" : "");
        }
    }
}

TEST (Processing, AnExportThatBeginsWhereTheTransportStoodLearnsItsFirstBlockButNotWhatStandsStill)
{
    constexpr int blockSize = 1024, numPlayed = 8;

    // A host that never says that it plays begins its export where its transport stood. Another begins it with
    // blocks that stand still where the transport stood, and then plays from before the project's start.
    for (const auto& [stoodAt, numStandingOffline, playFrom, tellsOfPlay] :
         { std::tuple { 0, 0, 0, false }, { 1024, 0, 1024, false }, { 1024, 94, -9216, true }, { 0, 94, -8192, true } })
    {
        HostedProcessor host;
        host.prepare (false, blockSize);
        standStill (host, { stoodAt, stoodAt, stoodAt }, blockSize);
        host.prepare (true, blockSize);

        for (int block = 0; block < numStandingOffline; ++block)
            standStill (host, { stoodAt }, blockSize);

        host.playing = tellsOfPlay;
        host.position = playFrom;
        host.play (numPlayed, blockSize);

        const auto played = [&] (int64 start) { return start >= playFrom && start < playFrom + numPlayed * blockSize; };
        std::set<int64> expected { 0 };

        for (auto start = (int64) playFrom; played (start); start += 512)
            expected.insert (start);

        const auto loudness = getLearned (host);
        const auto starts = std::views::keys (loudness);
        EXPECT_EQ (std::set (starts.begin(), starts.end()), expected) << stoodAt << " " << playFrom;

        for (const auto& [start, db] : loudness)
            EXPECT_EQ (db == -100, ! played (start)) << stoodAt << " " << playFrom << ": " << start;
    }
}

TEST (Processing, WhatIsSentWhileTheTransportStandsStillIsNeverLearned)
{
    constexpr int blockSize = 300, stoppedAt = 3000;

    const auto learn = [] (bool standsStill)
    {
        HostedProcessor host;
        host.prepare (false, blockSize);
        host.play (stoppedAt / blockSize, blockSize);

        if (standsStill)
            standStill (host, { stoppedAt, stoppedAt, stoppedAt, stoppedAt, stoppedAt }, blockSize);

        host.playing = true;
        host.position = stoppedAt;
        host.play (10, blockSize);
        return getLearned (host);
    };

    // The block at 2560 straddles where the transport stood.
    const auto straight = learn (false);
    EXPECT_TRUE (straight.contains (2560));
    EXPECT_EQ (learn (true), straight);
}

TEST (Processing, ABrokenSampleIsTakenAsSilence)
{
    const auto run = [] (float sample)
    {
        HostedProcessor host;
        host.prepare (true);
        auto block = host.makeTone (512);
        block.setSample (0, 100, sample);
        host.process (block);
        const auto output = host.play (40);
        host.prepare();
        return std::pair { std::vector (output.getReadPointer (0), output.getReadPointer (0) + 512),
                           getLoudness (host.instance) };
    };

    const auto clean = run (0.0f);

    for (const auto broken : { NAN, INFINITY, -1.1e6f })
        EXPECT_TRUE (run (broken) == clean) << broken;
}

TEST (Processing, ABypassedTrackStaysInTimeFromItsFirstSample)
{
    HostedProcessor host;
    host.prepare();
    host.play (20);

    auto block = host.makeTone (20'000);
    juce::MidiBuffer midi;
    host.processor.processBlockBypassed (block, midi);

    host.position -= host.processor.getLatencySamples();
    const auto expected = host.makeTone (20'000);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_TRUE (std::equal (block.getReadPointer (channel), block.getReadPointer (channel) + 20'000,
                                 expected.getReadPointer (channel)));
}

TEST (Processing, ASlightlyTooLongBlockDoesNotTurnTheNextStepIntoAJump)
{
    HostedProcessor host (SourceType::Master);
    host.prepare (true, 128);
    host.play (10, 514);
    host.position += 1028; // too far to be jitter; a jump only if more than four of the last piece
    const auto output = host.play (2, 512);
    EXPECT_GT (output.getMagnitude (0, 100, 100), 0.01f);
}

TEST (Processing, ARestoredStateTakesTheHostsSampleRate)
{
    HostedProcessor host;
    const auto savedAt48000 = host.save();
    host.prepare (false, 512, 96000.0);
    host.restore (savedAt48000);
    deliverPostedMessages();
    EXPECT_EQ (CurrentDataDVT (host.instance.getCurrentData()).sampleRate.get(), 96000);
}

TEST (Processing, SteadyPlayAllocatesNothing)
{
    ASSERT_GT (countAllocations ([] { HostedProcessor(); }), 0);

    for (const auto type : { SourceType::Voice, SourceType::Music, SourceType::Master, SourceType::SoundFX })
    {
        HostedProcessor host (type);
        host.prepare();

        // Between the rounds the queues are drained and the curves are rewritten.
        for (const auto amplitude : { 0.02f, 0.9f, 0.0f, 0.2f })
        {
            std::vector<juce::AudioBuffer<float>> blocks (300, host.makeTone (480, amplitude));

            const auto playAll = [&]
            {
                for (auto& block : blocks)
                    host.process (block);
            };

            EXPECT_EQ (onHostThread ([&] { return countAllocations (playAll); }), 0) << type;
            EXPECT_TRUE (waitUntil ([&] { return (int64) getLoudness (host.instance).size() == host.position / 512; }));
        }
    }
}
} // namespace OVM::Test
