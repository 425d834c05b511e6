// What every host relies on: latency, layouts, block sizes, learning, saving, and being told of changes.

#include "Core/Identifiers.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/HangDetector.h"
#include "EndToEnd/Signals.h"
#include "Lab/Curves.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
namespace
{
    constexpr int analysisBlock = 512;

    /** Runs the audio through the instance in blocks of the given sizes, taken in turn. */
    Lab::Audio process (Lab::HostedInstance& instance, Lab::Audio audio, std::vector<int> sizes, int64 position = 0)
    {
        for (int done = 0, turn = 0; done < audio.getNumSamples(); ++turn)
        {
            const auto size = std::min (sizes[(size_t) turn % sizes.size()], audio.getNumSamples() - done);
            Lab::Audio block (audio.getArrayOfWritePointers(), audio.getNumChannels(), done, size);
            instance.process (block, position + done);
            done += size;
        }

        return audio;
    }

    int findPeak (const Lab::Audio& audio, int channel)
    {
        const std::span samples (audio.getReadPointer (channel), (size_t) audio.getNumSamples());
        return (int) (std::ranges::max_element (samples, {}, [] (float x) { return std::abs (x); }) - samples.begin());
    }

    /** The loudness in dB that a saved state holds, by position. */
    std::map<int64, float> readAnalysis (const juce::ValueTree& state)
    {
        std::map<int64, float> loudness;

        for (const auto& block : state.getChildWithName (DVT::Instance::Analysis).getChild (0))
            loudness[block[DVT::AnalysisBlock::StartSample]] = block[DVT::AnalysisBlock::Data];

        return loudness;
    }

    std::map<int64, float> readAnalysis (Lab::HostedInstance& instance)
    {
        return readAnalysis (instance.readState());
    }

    bool hasHeard (const juce::ValueTree& state, int64 start, int numBlocks)
    {
        constexpr float quietDb = -60;
        const auto analysis = readAnalysis (state);

        for (int i = 0; i < numBlocks; ++i)
            if (const auto block = analysis.find (start + i * analysisBlock);
                block == analysis.end() || block->second < quietDb)
                return false;

        return true;
    }

    bool hasHeard (Lab::HostedInstance& instance, int64 start, int numBlocks)
    {
        return hasHeard (instance.readState(), start, numBlocks);
    }

    juce::String readPlayState (Lab::HostedInstance& instance)
    {
        return instance.readState()[DVT::Instance::PlayState];
    }

    /** Calls the function on a thread of the host's. While it runs, the message loop goes on, or the message thread
        is held as a host's own lock would hold it. False when the function has not come back within a minute. */
    bool callOnHostThread (std::function<void()> function, bool holdMessageThread)
    {
        std::promise<void> called;
        auto returned = called.get_future();
        std::thread host (
            [&]
            {
                function();
                called.set_value();
            });

        const auto isBack = [&] { return returned.wait_for (std::chrono::seconds (0)) == std::future_status::ready; };
        const auto cameBack = holdMessageThread
                                  ? returned.wait_for (std::chrono::minutes (1)) == std::future_status::ready
                                  : waitUntil (isBack);
        host.join();
        return cameBack;
    }

    using Hosting = EachFormat;
} // namespace

TEST_P (Hosting, EachKindReportsTheDelayThatAnImpulseHas)
{
    constexpr int impulseAt = 1000, length = 12000;
    constexpr std::array latencies { 8704, 8448, 1024, 8448 };

    for (const auto kind : allKinds)
    {
        for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
        {
            for (const auto numChannels : { 1, 2 })
            {
                SCOPED_TRACE (testing::Message() << kind << " at " << sampleRate << " Hz, channels: " << numChannels);
                const auto instance = module.createInstance (kind);
                instance->prepare ({ .sampleRate = sampleRate, .numChannels = numChannels });
                EXPECT_EQ (instance->getPlugin().getName(), subPluginNames[kind - 1]);
                EXPECT_EQ (instance->getLatency(), latencies[kind - 1]);

                auto impulse = Lab::silence (numChannels, length);

                for (int channel = 0; channel < numChannels; ++channel)
                    impulse.setSample (channel, impulseAt, 0.1f);

                const auto output = process (*instance, impulse, { 512 });

                for (int channel = 0; channel < numChannels; ++channel)
                    EXPECT_EQ (findPeak (output, channel) - impulseAt, latencies[kind - 1]);
            }
        }
    }
}

TEST_P (Hosting, AProjectComesOutInLineWithWhatWentIn)
{
    constexpr int length = 20000, start = 700;

    Lab::Project project (module, rate, 300);
    auto impulse = Lab::silence (1, length);
    impulse.setSample (0, length - 1, 0.01f); // only heard if the look-aheads are played out
    project.addTrack (SourceType::Voice, impulse);
    project.addTrack (SourceType::Music, impulse);

    const auto rendering = project.exportOffline ({ .range = { { start, length } } });

    for (const auto& audio : { rendering.tracks[0], rendering.tracks[1], rendering.mix })
        EXPECT_EQ (findPeak (audio, audio.getNumChannels() - 1), length - 1 - start);
}

TEST_P (Hosting, BlocksOfAnyLengthGiveTheSameAudioAndAnalysis)
{
    constexpr int announced = 64, length = 300 * analysisBlock; // longer than the engine's rings
    constexpr int start = 100 * analysisBlock; // where the gain is level: it is read only at the ends of a block

    for (const auto numChannels : { 1, 2 })
    {
        const auto run = [&] (std::vector<int> sizes)
        {
            const auto instance = module.createInstance (SourceType::Voice);
            instance->prepare ({ .blockSize = announced, .numChannels = numChannels, .offline = true });
            auto output = process (*instance, noise (numChannels, length, -12), sizes, start);
            instance->prepare ({ .numChannels = numChannels });
            return std::pair (output, readAnalysis (*instance));
        };

        const auto [usualAudio, usualAnalysis] = run ({ announced });
        EXPECT_GT (usualAudio.getMagnitude (0, length), 0.01f);

        for (const auto& sizes : { std::vector { 1 }, { 1, 63, 65, 257, 5000, 2 }, { length } })
        {
            SCOPED_TRACE (testing::PrintToString (sizes));
            const auto [audio, analysis] = run (sizes);
            EXPECT_LT (largestDifference (audio, usualAudio), 1.0e-5f);
            EXPECT_EQ (analysis, usualAnalysis);
        }
    }
}

TEST_P (Hosting, TheAnalysisArrivesAfterPlayingAndAfterAnExport)
{
    constexpr int numBlocks = 100, length = numBlocks * analysisBlock, later = 10 * length;

    Lab::Project project (module);
    auto& voice = project.addTrack (SourceType::Voice, noise (1, later + length, -20));

    project.play (10, { .range = { { 0, length } } });
    EXPECT_TRUE (
        waitUntil ([&] { return hasHeard (voice, 0, numBlocks) && hasHeard (*project.master, 0, numBlocks); }));
    EXPECT_FALSE (hasHeard (voice, later, 1));

    project.exportOffline ({ .range = { { later, later + length } } });
    EXPECT_TRUE (hasHeard (voice, later, numBlocks));
    EXPECT_TRUE (hasHeard (*project.master, later, numBlocks));
}

TEST_P (Hosting, StateSurvivesSavingClosingAndRestoringOnAnotherThread)
{
    juce::MemoryBlock saved;
    std::map<int64, float> analysis;
    Lab::Curves curves;

    {
        Lab::Project project (module);
        auto& voice = project.addTrack (SourceType::Voice, noise (1, 5 * rate, -30));
        project.exportOffline();
        saved = onHostThread ([&] { return voice.save(); });
        analysis = readAnalysis (voice);
        curves = Lab::getCurves (voice.readState());
    }

    const auto restored = module.createInstance (SourceType::Voice);
    restored->prepare ({});
    EXPECT_NE (readAnalysis (*restored), analysis);
    EXPECT_FALSE (Lab::areAlike (Lab::getCurves (restored->readState()), curves));

    onHostThread ([&] { restored->restore (saved); });
    EXPECT_EQ (readAnalysis (*restored), analysis);
    EXPECT_TRUE (Lab::areAlike (Lab::getCurves (restored->readState()), curves));
}

TEST_P (Hosting, TheHostIsToldWhenThePluginHasLearnedSomething)
{
    Lab::Project project (module);
    auto& voice = project.addTrack (SourceType::Voice, noise (1, 5 * rate, -45));
    const auto* parameter = voice.getPlugin().getParameters()[0];
    EXPECT_EQ (parameter->getName (100), "Save State Parm");
    EXPECT_FALSE (parameter->isAutomatable());

    // A VST2 host hears of a change once it has processed a block, since some are not ready for one before.
    const auto isVst3 = GetParam() == Lab::Format::vst3;

    if (! isVst3)
        process (voice, Lab::silence (1, analysisBlock), { analysisBlock });

    EXPECT_TRUE (waitUntil ([&] { return (isVst3 ? voice.dirtyHints : voice.parameterHints) > 0; })); // of activation

    // What is learned is told where nothing has been told since the last save.
    voice.save();
    const int dirtyBefore = voice.dirtyHints;
    const auto valueBefore = parameter->getValue();
    project.play (10);
    EXPECT_TRUE (
        waitUntil ([&] { return isVst3 ? voice.dirtyHints > dirtyBefore : parameter->getValue() != valueBefore; }));
}

TEST_P (Hosting, AnExportThatBeginsWhereTheTransportStoodLearnsItsFirstBlock)
{
    constexpr int block = 1024, length = 8 * block;

    // From a host that never says that it plays, after blocks that stand still there.
    for (const int64 stoodAt : { 0, block })
    {
        const auto voice = module.createInstance (SourceType::Voice);
        voice->prepare ({ .blockSize = block });

        for (int i = 0; i < 4; ++i)
        {
            auto stillness = Lab::silence (2, block);
            voice->process (stillness, stoodAt, false);
        }

        voice->prepare ({ .blockSize = block, .offline = true });
        auto audio = noise (2, length, -20);

        for (int done = 0; done < length; done += block)
        {
            Lab::Audio piece (audio.getArrayOfWritePointers(), 2, done, block);
            voice->process (piece, stoodAt + done, false);
        }

        voice->prepare ({ .blockSize = block });
        EXPECT_TRUE (waitUntil ([&] { return hasHeard (*voice, stoodAt, length / analysisBlock); })) << stoodAt;
    }
}

TEST_P (Hosting, PlayThatStartsBeforeTheTimelineStaysInStepWithIt)
{
    constexpr int block = 1024, preroll = 8 * block, length = 24 * block;

    const auto voice = module.createInstance (SourceType::Voice);
    voice->prepare ({ .blockSize = block });
    process (*voice, noise (2, preroll + length, -20), { block }, -preroll);

    const auto lastBlockAt = [&]
    {
        return (int64) voice->readState().getChildWithName (
            DVT::Instance::CurrentData)[DVT::CurrentData::SampleInHostLookAhead];
    };

    EXPECT_TRUE (waitUntil ([&] { return lastBlockAt() == length - block; })) << lastBlockAt();
    EXPECT_TRUE (waitUntil ([&] { return hasHeard (*voice, -preroll, (preroll + length) / analysisBlock); }));
}

OVM_IN_EACH_FORMAT (Hosting);

TEST (Vst3Hosting, TakesBlocksFlaggedOfflineForAnExportAndLearnsFromItAtItsEnd)
{
    constexpr int numBlocks = 40, length = numBlocks * analysisBlock;

    Lab::PluginModule module (Lab::Format::vst3);
    const auto voice = module.createInstance (SourceType::Voice);
    voice->prepare ({});
    process (*voice, noise (2, length, -80), { analysisBlock });
    ASSERT_TRUE (waitUntil ([&] { return readAnalysis (*voice).size() >= (size_t) numBlocks; }));

    // As some hosts export: without a preparation, in blocks that say that they are offline.
    voice->flagBlocksOffline (true);
    process (*voice, noise (2, length, -20), { analysisBlock });
    ASSERT_TRUE (waitUntil ([&] { return readPlayState (*voice) == "InstancePlayState.ProcessNonRealTime"; }));
    // The instance learns from an export at its end, in one go; a save meanwhile holds what it has heard so far.
    EXPECT_TRUE (hasHeard (*voice, 0, numBlocks));

    voice->flagBlocksOffline (false);
    process (*voice, noise (2, analysisBlock, -80), { analysisBlock }, length);
    EXPECT_TRUE (waitUntil ([&] { return hasHeard (*voice, 0, numBlocks); }));
    EXPECT_TRUE (waitUntil ([&] { return readPlayState (*voice) == "InstancePlayState.ProcessRealTime"; }));

    // Play goes on as usual, also after the host has activated the instance again.
    voice->setActive (false);
    voice->setActive (true);
    process (*voice, noise (2, length, -20), { analysisBlock }, length);
    EXPECT_TRUE (waitUntil ([&] { return hasHeard (*voice, 0, 2 * numBlocks); }));
    EXPECT_TRUE (waitUntil ([&] { return readPlayState (*voice) == "InstancePlayState.ProcessRealTime"; }));
}

/** As Ardour exports: in blocks flagged offline, first some that stand still, then play from before the timeline's
    start. At the end it activates the tracks' instances again on its audio threads, and asks for every state at once,
    before the master's instance has had a block of real time. */
TEST (Vst3Hosting, ASaveAtOnceAfterAnExportThatTheBlocksTellOfHoldsWhatItTaught)
{
    constexpr int block = 1024, preroll = 8 * block, numBlocks = 60, length = numBlocks * analysisBlock;

    for (const auto holdMessageThread : { false, true })
    {
        SCOPED_TRACE (holdMessageThread ? "the message thread held" : "the message thread free");
        Lab::PluginModule module (Lab::Format::vst3);
        const auto voice = module.createInstance (SourceType::Voice);
        const auto master = module.createInstance (SourceType::Master);
        juce::ValueTree savedVoice, savedMaster;

        for (auto* instance : { voice.get(), master.get() })
            instance->prepare ({ .blockSize = block });

        // On Linux the plug-in's message loop is the host's only while an editor is open.
        if (holdMessageThread)
            voice->openEditor();

        const auto curvesBefore = Lab::getCurves (voice->readState());

        EXPECT_TRUE (callOnHostThread (
            [&]
            {
                for (auto* instance : { voice.get(), master.get() })
                {
                    instance->flagBlocksOffline (true);
                    auto stillness = Lab::silence (2, block);

                    for (int i = 0; i < 10; ++i)
                        instance->process (stillness, block, false);

                    process (*instance, noise (2, preroll + length, -20), { block }, -preroll);
                }

                voice->setActive (false);
                voice->setActive (true);
                savedVoice = voice->readState();
                savedMaster = master->readState();
            },
            holdMessageThread));

        EXPECT_TRUE (hasHeard (savedVoice, 0, numBlocks));
        EXPECT_TRUE (hasHeard (savedMaster, 0, numBlocks));

        // With the message thread, the save also holds the curves that the export has taught.
        if (! holdMessageThread)
        {
            EXPECT_FALSE (Lab::areAlike (Lab::getCurves (savedVoice), curvesBefore));
            EXPECT_TRUE (Lab::areAlike (Lab::getCurves (savedVoice), Lab::getCurves (voice->readState())));
        }

        voice->closeEditor();
    }
}

/** A host may hold a lock of its own around a call while its message thread, which is then the plug-in's too, waits
    for that lock: the framework's VST2 hosting does so around every call, the idle call of the editor included. */
TEST_P (Hosting, ComesBackFromAnExportOnAHostThreadWhileItsEditorIsOpenAndLosesNothingOfIt)
{
    constexpr int numBlocks = 40, length = numBlocks * analysisBlock;
    using namespace std::chrono_literals;

    for (const auto prepared : { true, false })
    {
        if (! prepared && GetParam() == Lab::Format::vst2)
            continue; // a VST2 host tells of an export only when it prepares

        SCOPED_TRACE (prepared ? "prepared" : "flagged");
        const auto voice = module.createInstance (SourceType::Voice);
        auto& plugin = voice->getPlugin();
        voice->prepare ({});
        voice->openEditor();

        if (prepared)
            voice->prepare ({ .offline = true });
        else
            voice->flagBlocksOffline (true);

        process (*voice, noise (2, length, -20), { analysisBlock });

        if (prepared)
            voice->release();

        const HangDetector detector (150s);
        const auto cameBack = callOnHostThread (
            [&]
            {
                plugin.setNonRealtime (false);

                if (prepared)
                    plugin.prepareToPlay (rate, analysisBlock);
                else
                    process (*voice, noise (2, analysisBlock, -80), { analysisBlock }, length);
            },
            ! prepared);

        EXPECT_TRUE (cameBack);
        EXPECT_TRUE (waitUntil ([&] { return hasHeard (*voice, 0, numBlocks); }));
        voice->closeEditor();
    }
}

TEST (Vst3Hosting, TakesAStateInEveryWrappingButNotWhenThatIsDamaged)
{
    constexpr int numBlocks = 20, bankAt = 16, chunkSizeAt = 172, settingSizeFromEnd = 23;

    Lab::PluginModule module (Lab::Format::vst3);
    Lab::Project project (module);
    auto& voice = project.addTrack (SourceType::Voice, noise (1, numBlocks * analysisBlock, -20));
    const auto blank = voice.save();
    project.exportOffline();

    const auto toText = [] (const juce::MemoryBlock& block) { return std::string (block.begin(), block.end()); };
    const auto state = toText (voice.save());

    const auto inPresetFile = [] (const std::string& part, int64 listAt, int64 partAt)
    {
        juce::MemoryOutputStream file;
        file << "VST3";
        file.writeRepeatedByte (0, 36);
        file.writeInt64 (listAt);
        file << "List";
        file.writeInt (1);
        file << "Comp";
        file.writeInt64 (partAt);
        file.writeInt64 ((int64) part.size());
        file.write (part.data(), part.size());
        return std::string ((const char*) file.getData(), file.getDataSize());
    };

    const auto with = [&] (size_t at, const char* bytes) { return std::string (state).replace (at, 4, bytes); };

    for (const auto& [name, bytes, taken] :
         { std::tuple { "as saved", state, true },
           { "a VST2 bank", state.substr (bankAt), true },
           { "a preset file", inPresetFile (state, 48, 76), true },
           { "cut in the wrapping", state.substr (0, 6), false },
           { "cut in the bank's header", state.substr (0, 100), false },
           { "a bank far away", with (4, "\x70\x70\x70\x70"), false },
           { "a negative chunk size", with (chunkSizeAt, "\x90\x70\x70\x70"), false },
           { "a huge bypass setting", with (state.size() - settingSizeFromEnd, "\x70\x70\x70\x70"), false },
           { "a list far away", inPresetFile (state, 0x70707070, 76), false },
           { "a part before the file", inPresetFile (state, 48, -100), false } })
    {
        voice.restore (blank);
        voice.restore ({ bytes.data(), bytes.size() });
        EXPECT_EQ (hasHeard (voice, 0, numBlocks), taken) << name;
    }
}
} // namespace OVM::Test
