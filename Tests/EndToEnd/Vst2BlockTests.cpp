// Blocks far longer than the host announced, handed straight to the VST2 entry with the channel pointers that hosts
// choose: distinct, shared, missing or the inputs themselves. A missing input is heard as silence.

#include "Core/Identifiers.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/Signals.h"
#include "Lab/Vst2Interface.h"

namespace OVM::Test
{
namespace
{
    constexpr int announcedBlock = 64;
    constexpr int64 startPosition = 100 * 512; // where the gain is level: it is read only at the ends of a block
    constexpr int none = -1;

    /** Where a host puts a block: indices into four buffers, of which the first two hold the input channels. */
    struct Wiring
    {
        const char* name;
        std::array<int, 2> inputs, outputs;
    };

    constexpr std::array wirings { Wiring { "distinct outputs", { 0, 1 }, { 2, 3 } },
                                   Wiring { "one output for both channels", { 0, 1 }, { 2, 2 } },
                                   Wiring { "no second output", { 0, 1 }, { 2, none } },
                                   Wiring { "in place", { 0, 1 }, { 0, 1 } },
                                   Wiring { "one buffer for everything", { 0, 0 }, { 0, 0 } },
                                   Wiring { "no second input", { 0, none }, { 2, 3 } },
                                   Wiring { "no second input nor output", { 0, none }, { 2, none } } };

    /** One instance, set up and called through its AEffect alone, so that the test chooses every pointer. The test's
        thread is the host's main thread and its audio thread. */
    class RawHost
    {
    public:
        RawHost (juce::DynamicLibrary& library, SourceType::Type kind, int blockSize = announcedBlock)
        {
            shellId = kind;
            offline = true;

            const auto entry = (Vst2::AEffect * (*) (Vst2::audioMasterCallback)) library.getFunction ("VSTPluginMain");
            effect = entry (answer);

            if (effect == nullptr)
                throw std::runtime_error ("The plug-in gives no instance");

            dispatch (Vst2::effOpen);
            dispatch (Vst2::effSetSampleRate, 0, (float) rate);
            announce (blockSize);
            dispatch (Vst2::effMainsChanged, 1);
        }

        ~RawHost()
        {
            dispatch (Vst2::effMainsChanged, 0);
            dispatch (Vst2::effClose);
        }

        /** Some hosts announce a new block size while the instance runs. */
        void announce (int blockSize) { dispatch (Vst2::effSetBlockSize, blockSize); }

        /** Plays this range of the stereo input in blocks of the given sizes, taken in turn. Gives what the outputs
            hold, one channel for each distinct output buffer. The buffers that are only outputs start as NaN. */
        template <typename Sample>
        Lab::Audio play (const Lab::Audio& input, juce::Range<int> range, const Wiring& wiring,
                         const std::vector<int>& sizes)
        {
            std::vector<int> outputBuffers;

            for (const auto index : wiring.outputs)
                if (index != none && std::ranges::find (outputBuffers, index) == outputBuffers.end())
                    outputBuffers.push_back (index);

            const auto length = range.getLength();
            Lab::Audio output ((int) outputBuffers.size(), length);

            for (int done = 0, turn = 0; done < length; ++turn)
            {
                const auto size = std::min (sizes[(size_t) turn % sizes.size()], length - done);
                std::vector<Sample> buffers (4 * (size_t) size, std::numeric_limits<Sample>::quiet_NaN());
                const auto buffer = [&] (int index)
                { return index == none ? nullptr : &buffers[(size_t) (index * size)]; };

                for (int channel = 0; channel < 2; ++channel)
                    std::copy_n (input.getReadPointer (channel, range.getStart() + done), size, buffer (channel));

                std::array inputs { buffer (wiring.inputs[0]), buffer (wiring.inputs[1]) };
                std::array outputs { buffer (wiring.outputs[0]), buffer (wiring.outputs[1]) };
                time.samplePos = (double) (startPosition + range.getStart() + done);

                process (inputs.data(), outputs.data(), size);

                for (size_t i = 0; i < outputBuffers.size(); ++i)
                    std::copy_n (buffer (outputBuffers[i]), size, output.getWritePointer ((int) i, done));

                done += size;
            }

            return output;
        }

        template <typename Sample>
        void process (Sample** inputs, Sample** outputs, int numSamples)
        {
            if constexpr (std::is_same_v<Sample, float>)
                effect->processReplacing (effect, inputs, outputs, numSamples);
            else
                effect->processDoubleReplacing (effect, inputs, outputs, numSamples);
        }

        /** Returns to real time, which hands over what an export has learned, and reads the loudness by position. */
        std::map<int64, float> readAnalysis()
        {
            dispatch (Vst2::effMainsChanged, 0);
            offline = false;
            dispatch (Vst2::effMainsChanged, 1);

            void* chunk = nullptr;
            const auto size = dispatch (Vst2::effGetChunk, 0, 0, &chunk);
            juce::MemoryInputStream saved (chunk, (size_t) size, false);
            const auto state = juce::ValueTree::fromXml (juce::GZIPDecompressorInputStream (saved).readString());

            std::map<int64, float> loudness;

            for (const auto& block : state.getChildWithName (DVT::Instance::Analysis).getChild (0))
                loudness[block[DVT::AnalysisBlock::StartSample]] = block[DVT::AnalysisBlock::Data];

            return loudness;
        }

    private:
        Vst2::VstIntPtr dispatch (Vst2::VstInt32 opcode, Vst2::VstIntPtr value = 0, float option = 0,
                                  void* pointer = nullptr)
        {
            return effect->dispatcher (effect, opcode, 0, value, pointer, option);
        }

        static Vst2::VstIntPtr answer (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*,
                                       float)
        {
            constexpr Vst2::VstIntPtr realTime = 2, offlineLevel = 4;

            switch (opcode)
            {
                case Vst2::audioMasterVersion: return 2400;
                case Vst2::audioMasterCurrentId: return shellId;
                case Vst2::audioMasterGetTime: return (Vst2::VstIntPtr) &time;
                case Vst2::audioMasterGetCurrentProcessLevel: return offline ? offlineLevel : realTime;
                default: return 0;
            }
        }

        static inline Vst2::VstTimeInfo time = []
        {
            Vst2::VstTimeInfo playing {};
            playing.sampleRate = rate;
            playing.flags = Vst2::kVstTransportPlaying;
            return playing;
        }();
        static inline std::atomic<Vst2::VstIntPtr> shellId;
        static inline std::atomic<bool> offline;

        Vst2::AEffect* effect = nullptr;
    };

    struct Vst2LongBlocks : testing::Test
    {
        template <typename Sample>
        std::pair<Lab::Audio, std::map<int64, float>> run (const Wiring& wiring, const std::vector<int>& sizes)
        {
            RawHost host (library, SourceType::Music); // which keeps the two channels apart
            auto audio = host.play<Sample> (input, whole, wiring, sizes);
            return { std::move (audio), host.readAnalysis() };
        }

        juce::DynamicLibrary library { Lab::PluginModule::getLibraryFile (Lab::Format::vst2).getFullPathName() };
        const Lab::Audio input = noise (2, 3 * 65536 + 1000, -12);
        const juce::Range<int> whole { 0, input.getNumSamples() };
    };
} // namespace

TEST_F (Vst2LongBlocks, GiveWhatAnnouncedBlocksGiveWhereverTheOutputsAre)
{
    for (const auto& wiring : wirings)
    {
        SCOPED_TRACE (wiring.name);
        const auto [usualAudio, usualAnalysis] = run<float> (wiring, { announcedBlock });
        EXPECT_EQ (largestDifference (usualAudio, usualAudio), 0.0f); // every sample is finite
        EXPECT_GT (usualAudio.getMagnitude (0, usualAudio.getNumSamples()), 0.01f);
        EXPECT_FALSE (usualAnalysis.empty());

        if (wiring.inputs[1] == none && wiring.outputs[1] != none)
        {
            EXPECT_EQ (usualAudio.getMagnitude (1, 0, usualAudio.getNumSamples()), 0.0f);
        }

        for (const auto& sizes : { std::vector { 8192 }, { 65536 }, { 100000, 77 } })
        {
            SCOPED_TRACE (testing::PrintToString (sizes));
            const auto [audio, analysis] = run<float> (wiring, sizes);
            EXPECT_LT (largestDifference (audio, usualAudio), 1.0e-5f);
            EXPECT_EQ (analysis, usualAnalysis);
        }
    }
}

/** The framework's wrapper makes its scratch channels at the size announced when it first needs them, and keeps them
    until the next resume. */
TEST_F (Vst2LongBlocks, FitTheSmallestBlockSizeAnnouncedSinceTheLastResume)
{
    constexpr int longBlock = 8192;
    const auto& sharedOutput = wirings[1];
    const auto [usualAudio, usualAnalysis] = run<float> (sharedOutput, { announcedBlock });

    Lab::Audio audio (1, input.getNumSamples());
    {
        RawHost host (library, SourceType::Music, longBlock);
        host.announce (announcedBlock);
        audio.copyFrom (0, 0, host.play<float> (input, { 0, longBlock }, sharedOutput, { announcedBlock }), 0, 0,
                        longBlock);

        host.announce (longBlock);
        audio.copyFrom (0, longBlock,
                        host.play<float> (input, whole.withStart (longBlock), sharedOutput, { longBlock }), 0, 0,
                        input.getNumSamples() - longBlock);
        EXPECT_EQ (host.readAnalysis(), usualAnalysis);
    }

    EXPECT_LT (largestDifference (audio, usualAudio), 1.0e-5f);
}

TEST_F (Vst2LongBlocks, GiveSilenceWhenTheHostAnnouncesABlockSizeOfZero)
{
    RawHost host (library, SourceType::Music, 0);
    const auto audio = host.play<float> (input, { 0, 8192 }, wirings[1], { announcedBlock });
    EXPECT_EQ (largestDifference (audio, Lab::silence (1, 8192)), 0.0f);
}

/** Where an input or the array of outputs is missing, a block is cut into pieces of the announced size, even one of no
    samples. */
TEST_F (Vst2LongBlocks, TouchNothingInABlockOfNoSamples)
{
    for (const auto blockSize : { 1, announcedBlock })
    {
        SCOPED_TRACE (blockSize);
        RawHost host (library, SourceType::Music, blockSize);
        std::array<float, 4> buffers {};
        buffers.fill (0.5f);
        auto* const buffer = buffers.data();
        std::array<float*, 2> stereoInput { buffer, buffer + 1 }, monoInput { buffer, nullptr },
            outputs { buffer + 2, buffer + 3 };

        host.process (monoInput.data(), outputs.data(), 0);
        host.process (stereoInput.data(), (float**) nullptr, 0);
        host.process (monoInput.data(), (float**) nullptr, 0);
        EXPECT_EQ (buffers, (std::array { 0.5f, 0.5f, 0.5f, 0.5f }));
    }
}

/** The plug-in does not claim double precision, but the framework's wrapper leaves the entry in place for hosts that
    call it anyway. It passes the audio through. */
TEST_F (Vst2LongBlocks, AlsoLeaveTheUnofferedDoublePrecisionEntryStanding)
{
    for (const auto& wiring : wirings)
    {
        SCOPED_TRACE (wiring.name);
        const auto usualAudio = run<double> (wiring, { announcedBlock }).first;
        EXPECT_EQ (largestDifference (run<double> (wiring, { 65536 }).first, usualAudio), 0.0f);
    }
}
} // namespace OVM::Test
