// Everything that the plug-in reads from outside, damaged at random. Most telling under the sanitizers.

#include "BinaryData.h"
#include "Mutator.h"
#include "Online/AnalyticsFormats.h"
#include "Online/VersionChecker.h"
#include "Plugin/StateBlob.h"
#include "State/SoundGoalsDVT.h"
#include "State/TPCentral.h"
#include "Support/HostedProcessor.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace
{
    /** As a file or a server's answer is read. */
    juce::String toText (const std::string& bytes)
    {
        // Works out the encoding from the bytes, so damaged byte-order marks and broken UTF-8 are
        // put to the test too.
        return juce::String::createStringFromData (bytes.data(), (int) bytes.size());
    }

    /** Exports a little and learns from it; then the same again, to hear what was learned. */
    bool staysFinite (HostedProcessor& host, juce::Random& random)
    {
        auto finite = true;
        // 0, 20000, 40000 or 60000. Both passes begin at the same place, so the second one meets
        // what the first one learned there.
        const auto start = random.nextInt (4) * 20'000;

        for (int pass = 0; pass < 2; ++pass)
        {
            host.position = start;
            host.prepare (true);

            // Silence, full scale and near silence follow each other abruptly, where a division by
            // a level or a logarithm of it is most likely to go wrong.
            for (const auto amplitude : { 0.5f, 0.0f, 0.01f, 1.0f, 0.1f, 0.1f })
            {
                // The loop below reads two channels of 2048 samples, so the length asked for here
                // and the one in the span must stay equal.
                const auto output = host.play (1, 2048, amplitude);

                for (int channel = 0; channel < 2; ++channel)
                    for (const auto sample : std::span (output.getReadPointer (channel), 2048))
                        finite = finite && std::isfinite (sample);
            }

            host.prepare();
        }

        return finite;
    }

    // One live instance of each kind. The array points at the members beside it, so it has to come
    // after them, and the struct must stay where it was built.
    struct FourTracks
    {
        HostedProcessor voice { SourceType::Voice }, music { SourceType::Music }, master { SourceType::Master },
            effects { SourceType::SoundFX };
        std::array<HostedProcessor*, 4> all { &voice, &music, &master, &effects };
    };
} // namespace

TEST (Fuzz, ADamagedStatePlaysFiniteAudioAndSavesAgain)
{
    FourTracks tracks;
    std::vector<juce::String> originals;

    for (auto* track : tracks.all)
    {
        // Sound and silence are played before saving, so that the states to be damaged hold more
        // than the defaults.
        track->prepare (true);

        for (const auto amplitude : { 0.0f, 0.3f, 0.0f, 0.02f })
            track->play (60, 512, amplitude);

        track->prepare();
        originals.push_back (track->instance.serialize());
    }

    Mutator mutator;

    for (int run = 0; run < scaleEffort (300); ++run)
    {
        // The state is drawn from any of the four, whichever track receives it, so a track is also
        // given the state of another kind.
        auto bytes = mutator.mutate (originals[(size_t) mutator.random.nextInt (4)]);

        if (run % 10 == 0)
        {
            juce::MemoryOutputStream compressed;
            // The temporary compressor flushes when it is destroyed at the end of this statement.
            // Only then is the compressed data complete for the next line.
            juce::GZIPCompressorOutputStream (compressed).write (bytes.data(), bytes.size());
            bytes = mutator.mutateBytes ({ static_cast<const char*> (compressed.getData()), compressed.getDataSize() });
        }

        // Into a live instance, whose siblings hold the damaged states of the runs before.
        auto& track = *tracks.all[(size_t) run % 4];
        track.restore ({ bytes.data(), bytes.size() });
        ASSERT_TRUE (staysFinite (track, mutator.random)) << "run " << run << "\n" << bytes;

        // However bad the input was, what the instance saves has to decode to a valid tree, or the
        // damage would spread into the project.
        const auto saved = track.save();
        ASSERT_TRUE (InstanceDVT::parse (StateBlob::decode (saved.getData(), saved.getSize())).isValid())
            << "run " << run << "\n"
            << bytes;
        // Runs what this round has posted before the next one begins, so that a failure there
        // belongs to the input that caused it.
        deliverPostedMessages();
    }
}

TEST (Fuzz, ADamagedPresetTablePlaysFiniteAudio)
{
    const auto file =
        juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("TechnicalPresets.xml");
    ASSERT_TRUE (file.create());
    FourTracks tracks;
    Mutator mutator;

    for (int run = 0; run < scaleEffort (100); ++run)
    {
        // Each run damages the intact table afresh, while the tracks carry on with whatever they
        // learned from earlier ones.
        const auto bytes = mutator.mutate (BinaryData::TechnicalPresets_xml);
        file.replaceWithData (bytes.data(), bytes.size());
        // The shared table is dropped after the file is replaced, so that the next use has to
        // build it anew.
        TechnicalPresets::Central::Destroy();

        for (auto* track : tracks.all)
        {
            // Preset 1, 2 or 3 in each active module, so that playing has to look up values in the
            // damaged table.
            for (const auto& goal : SoundGoalsDVT (track->instance.getSoundGoals()).getActiveModules())
                SoundGoalModuleDVT (goal).presetIndex = 1 + mutator.random.nextInt (3);

            ASSERT_TRUE (staysFinite (*track, mutator.random)) << "run " << run << "\n" << bytes;
        }

        deliverPostedMessages();
    }
}

TEST (Fuzz, ADamagedBacklogStillTakesNewEvents)
{
    using namespace AnalyticsFormats;
    Event event { "event", 0, 1234, {}, "user", {} };
    event.parameters.set ("eventactionkey", "1_openeditor");
    event.userProperties.set ("appname", "Orvomix");

    // Three events, so that damage to one can leave others to be restored.
    const auto original = appendToBacklog ({}, { event, event, event }).document->toString();
    Mutator mutator;

    for (int run = 0; run < scaleEffort (3000); ++run)
    {
        const auto bytes = mutator.mutate (original);
        // The damaged text gets one new event, is written out and read again. Even if nothing old
        // can be saved, the new event must come last with its parameters intact.
        const auto backlog = parseBacklog (appendToBacklog (bytes, { event }).document->toString().toStdString());
        ASSERT_TRUE (backlog && ! backlog->events.empty() && backlog->events.back().parameters == event.parameters)
            << "run " << run << "\n"
            << bytes;

        // Whatever they hold, each event stays one line of the request.
        juce::Array<Event> batch;
        std::ranges::for_each (backlog->events, [&] (const auto& restored) { batch.add (restored); });
        // A line break that got out of a damaged value would split an event in two and make the
        // line count exceed the number of events.
        ASSERT_EQ (juce::StringArray::fromLines (toBatchBody (batch, "id")).size(), batch.size()) << bytes;
    }
}

TEST (Fuzz, ADamagedUpdateAnswerGivesAVersionOrAReason)
{
    constexpr auto original = "<response success='1'><error message='None'/><version major='1' minor='2' patch='3' "
                              "suffix='rc' notes='New'/></response>";
    // Lives through all runs, so it shows the state left by every answer so far.
    const VersionChecker::Client client;
    Mutator mutator;

    for (int run = 0; run < scaleEffort (3000); ++run)
    {
        const auto bytes = mutator.mutate (original);
        // Holds either a result, which is passed on to the shared checker, or a text with the
        // reason, which must not be empty.
        const auto outcome = VersionChecker::parseAnswer (toText (bytes));

        if (const auto* result = std::get_if<VersionChecker::Result> (&outcome))
            VersionChecker::getInstance()->updatePropertiesFromResult (*result);
        else
            ASSERT_TRUE (std::get<juce::String> (outcome).isNotEmpty()) << bytes;

        // Checked after failed answers too: a client that is not up to date must have a version to
        // name.
        ASSERT_TRUE (client.upToDate || client.latestVersion.isNotEmpty()) << bytes;
    }
}
} // namespace OVM::Test
