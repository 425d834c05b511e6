#include "Sensors/OrvoSensors.h"
#include "Support/RegisteredInstance.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace
{
    constexpr int64 noon = 1'800'000'000'000;

    struct Listener
    {
        explicit Listener (SourceType::Type type = SourceType::Voice) : instance (type) {}

        /** One channel for each gain. */
        void hear (int64 start, double hz, std::vector<float> gains, int64 time = noon)
        {
            std::array<std::array<float, 512>, 2> samples {};
            OrvoSensors::InData data (
                { time, start, 512, (int) gains.size(), 0, { samples[0].data(), samples[1].data() } });

            for (size_t channel = 0; channel < gains.size(); ++channel)
                for (size_t i = 0; i < 512; ++i)
                    samples[channel][i] = gains[channel]
                                          * (float) std::cos (juce::MathConstants<double>::twoPi * hz
                                                              * (double) (start + (int64) i) / 48000.0);

            sensors.analyze (data);
        }

        std::map<int64, double> getWritten()
        {
            sensors.flushRealtimeAnalysis();
            return getLoudness (instance);
        }

        RegisteredInstance instance;
        OrvoSensors sensors { instance.getRawTree() };
    };
} // namespace

TEST (Sensors, MeasureWeightedLoudnessInWholeDecibels)
{
    // A tone of amplitude 0.1 has -23.01 dB. Each frequency fills a block with whole half-periods.
    const std::vector<std::tuple<SourceType::Type, double, std::vector<float>, double>> cases {
        { SourceType::Voice, 468.75, { 0.1f }, -23 },       { SourceType::Voice, 468.75, { 0.1f, 0.1f }, -23 },
        { SourceType::Voice, 468.75, { 0.1f, 0.0f }, -29 }, { SourceType::Voice, 468.75, { 0.1f, -0.1f }, -100 },
        { SourceType::Voice, 9375.0, { 0.095f }, -19 }, // the shelf adds 4 dB
        { SourceType::Music, 93.75, { 0.1f }, -24 },    // the fixed high-pass takes 1.3 dB
        { SourceType::Voice, 93.75, { 0.1f }, -29 },    // and the voice's low cut 5.3 more
        { SourceType::Voice, 0.0, { 0.1f }, -100 },         { SourceType::Voice, 468.75, {}, -100 },
    };

    for (const auto& [type, hz, gains, expected] : cases)
    {
        Listener listener (type);

        for (int block = 0; block <= 100; ++block)
            listener.hear (block * 512, hz, gains);

        EXPECT_EQ (listener.getWritten()[100 * 512], expected) << hz << " Hz in " << gains.size();
    }
}

TEST (Sensors, NoRingingCrossesAJump)
{
    Listener listener;
    listener.hear (512, 100.0, { 1.0f });
    listener.hear (1024, 0.0, { 0.0f });
    listener.hear (5120, 0.0, { 0.0f });

    EXPECT_GT (listener.getWritten()[1024], -60);
    EXPECT_EQ (listener.getWritten()[5120], -100);
}

TEST (Sensors, WriteWholeBlockNodesFromTheTimer)
{
    Listener listener;
    listener.hear (512, 0.0, { 0.5f });
    const auto module = getLoudnessModule (listener.instance);
    ASSERT_TRUE (waitUntil ([&] { return module.mostRecentTimeStamp.get() == noon; }));

    EXPECT_TRUE (
        module.getAllBlocks()
            .back()
            .toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
            .matchesWildcard (
                "<AnalysisModule.AnalysisBlock AnalysisBlock.StartSample=\"512\" "
                "AnalysisBlock.TimeStamp=\"1800000000000\" "
                "AnalysisBlock.Hash=\"-32768\" AnalysisBlock.BufferLength=\"512\" AnalysisBlock.Data=\"-*.0\"/>",
                false));
}

TEST (Sensors, WriteAnExportOnlyWhenItIsHandedOverAndTheLatestBlockWins)
{
    constexpr juce::uint64 place = 7;

    Listener listener;
    listener.sensors.beginExport();
    listener.instance.deserialize (listener.instance.serialize(), true); // the new analyzer is offline too

    for (int block = 0; block < 5000; ++block)
        listener.hear (block * 512, 1000.0, { 0.1f });

    listener.hear (512, 0.0, { 0.0f }, noon - 1000); // after the clock was set back

    // By the time another instance's timer has fired, this one's would have.
    Listener playing;
    playing.hear (512, 0.0, { 0.0f });
    ASSERT_TRUE (waitUntil ([&] { return getLoudness (playing.instance).size() == 2; }));
    EXPECT_EQ (listener.getWritten().size(), 1u);

    // The end of the export, seen on the audio thread, waits for nothing; play then waits behind the export.
    onHostThread ([&] { listener.sensors.endExport (place); });
    listener.hear (5000 * 512, 1000.0, { 0.1f }, noon + 1000);
    playing.hear (1024, 0.0, { 0.0f });
    ASSERT_TRUE (waitUntil ([&] { return getLoudness (playing.instance).size() == 3; }));
    EXPECT_EQ (listener.getWritten().size(), 1u);

    listener.sensors.handOverExport (place);
    auto written = getLoudness (listener.instance);
    EXPECT_EQ (written.size(), 5000u);
    EXPECT_EQ (written.at (512), -100);

    // Until it is dropped, the export keeps play waiting.
    EXPECT_EQ (listener.getWritten().size(), 5000u);
    listener.sensors.dropExport (place);
    EXPECT_EQ (listener.getWritten().size(), 5001u);
}

TEST (Sensors, KeepEachEndedExportApartUntilItIsDroppedAndGiveASaveWhatIsNotYetWritten)
{
    Listener listener;
    const auto exportAt = [&] (int64 start, double hz, juce::uint64 place)
    {
        listener.sensors.beginExport();
        listener.hear (start, hz, { 0.1f });

        if (place != 0)
            listener.sensors.endExport (place);
    };

    const auto starts = [&] (juce::uint64 firstPlace, std::optional<juce::uint64> endPlace = {})
    {
        std::vector<int64> found;

        for (const auto& [type, blocks] : listener.sensors.copyUnwritten (firstPlace, endPlace))
            for (const auto& block : blocks)
                found.push_back (block.startSample);

        return found;
    };

    listener.hear (0, 1000.0, { 0.1f }); // real-time play, which a save need not wait for
    EXPECT_EQ (starts (0), std::vector<int64> {});

    exportAt (512, 1000.0, 3);
    exportAt (1024, 1000.0, 5);
    exportAt (1536, 1000.0, 0); // which runs on
    EXPECT_EQ (starts (0), (std::vector<int64> { 0, 512, 1024, 1536 }));
    EXPECT_EQ (starts (4), (std::vector<int64> { 1024, 1536 }));
    EXPECT_EQ (starts (6), std::vector<int64> { 1536 });

    // What a step of a later place will find written, without the export that runs.
    EXPECT_EQ (starts (0, 5), (std::vector<int64> { 0, 512 }));
    EXPECT_EQ (starts (4, 6), std::vector<int64> { 1024 });

    // Each one goes by itself, and stays for a save until it is dropped.
    listener.sensors.handOverExport (5);
    EXPECT_EQ (getLoudness (listener.instance).size(), 2u);
    listener.sensors.dropExport (5);
    EXPECT_EQ (starts (0), (std::vector<int64> { 0, 512, 1536 }));

    listener.sensors.handOverExport (3);
    listener.sensors.dropExport (3);
    EXPECT_EQ (getLoudness (listener.instance).size(), 3u);
    EXPECT_EQ (starts (0), std::vector<int64> { 1536 });
}
} // namespace OVM::Test
