// The VST2 entry: a shell of four sub-plug-ins, in front of the framework's unchanged wrapper. The host's threads.

#include "Plugin/Formats/JucePluginDefines.h"

#define VSTPluginMain stockVSTPluginMain
#define main_macho stockMainMacho
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
#undef VSTPluginMain
#undef main_macho
#undef Component
#undef Point

#include "Core/OrvoDefines.h"
#include "Plugin/Formats/FrameworkUser.h"
#include "Plugin/Formats/ModuleEnd.h"
#include "Plugin/Formats/ProcessorFactory.h"
#include "Plugin/Vst2ChangeTeller.h"

namespace OVM
{
namespace
{
    /** The instances that the host has made and not yet closed, oldest first. Any thread. */
    class OpenInstances
    {
    public:
        static void add (Vst2::AEffect& effect)
        {
            auto& open = get();
            const std::scoped_lock lock (open.mutex);
            open.effects.push_back (&effect);
        }

        static void remove (Vst2::AEffect& effect)
        {
            auto& open = get();
            const std::scoped_lock lock (open.mutex);
            std::erase (open.effects, &effect);
        }

        static Vst2::AEffect* getNewest()
        {
            auto& open = get();
            const std::scoped_lock lock (open.mutex);
            return open.effects.empty() ? nullptr : open.effects.back();
        }

    private:
        static OpenInstances& get()
        {
            static OpenInstances open;
            return open;
        }

        std::mutex mutex;
        std::vector<Vst2::AEffect*> effects;
    };

    class ShellWrapper final : private FrameworkUser, public JuceVSTWrapper
    {
    public:
        ShellWrapper (Vst2::audioMasterCallback host, std::unique_ptr<SmartAudioProcessor> newProcessor)
            : ShellWrapper (host, *newProcessor.release())
        {
        }

        ~ShellWrapper() override
        {
            holdMessageThread();
            OpenInstances::remove (*getAEffect());
        }

    private:
        ShellWrapper (Vst2::audioMasterCallback host, SmartAudioProcessor& owned)
            : JuceVSTWrapper (host, juce::rawToUniquePtr (&owned)),
              isShell (owned.noIdGiven),
              name (owned.getName()),
              processor (owned),
              changeTeller ([this] (int index) { tellHost (index); },
                            [&owned] { return owned.userHasClickedInEditor.load (std::memory_order_relaxed); })
        {
            auto& effect = *getAEffect();
            effect.dispatcher = dispatch;
            effect.processReplacing = processInPieces<float, &JuceVSTWrapper::processReplacing>;
            effect.processDoubleReplacing = processInPieces<double, &JuceVSTWrapper::processDoubleReplacing>;
            stockSetParameter = effect.setParameter;
            effect.setParameter = setParameterAsHost;
            OpenInstances::add (effect);
            freeMessageThread();
        }

        static ShellWrapper& of (Vst2::AEffect* effect)
        {
            return static_cast<ShellWrapper&> (*static_cast<JuceVSTWrapper*> (effect->object));
        }

        static Vst2::VstIntPtr dispatch (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                         Vst2::VstIntPtr value, void* pointer, float option)
        {
            auto& wrapper = of (effect);

            // As the process ends, the instance stays as it is: no call may start our message thread again, as
            // the end of an editor's idle calls would. A host may still save from its exit handlers, and gets the
            // state as it stands.
            if (ModuleEnd::hasProcessBegunToEnd() && ! onlyReads (opcode))
                return opcode == Vst2::effClose ? 1 : 0;

            // Which ends the wrapper, so that nothing of it may be touched after.
            if (opcode == Vst2::effClose)
                return dispatcherCB (effect, opcode, index, value, pointer, option);

            using Call = Vst2ChangeTeller::Call;
            const auto fromAudioThread =
                opcode == Vst2::effProcessEvents || opcode == Vst2::effStartProcess || opcode == Vst2::effStopProcess;
            const Call call (wrapper.changeTeller, opcode == Vst2::effEditIdle   ? Call::Kind::idle
                                                   : opcode == Vst2::effGetChunk ? Call::Kind::stateRequest
                                                   : fromAudioThread             ? Call::Kind::audioThread
                                                                                 : Call::Kind::other);

            switch (opcode)
            {
                case Vst2::effGetPlugCategory: return wrapper.isShell ? Vst2::kPlugCategShell : Vst2::kPlugCategEffect;
                case Vst2::effShellGetNextPlugin: return wrapper.handleShellGetNextPlugin (pointer);
                case Vst2::effGetEffectName:
                case Vst2::effGetProductString: writeName (wrapper.name, pointer); return 1;
                case Vst2::effSetBlockSize: wrapper.announceBlockSize ((int) value); break;
                case Vst2::effString2Parameter:
                {
                    // The framework marks it as the host's own change, on this thread, and echoes none: one that
                    // waited would leave that mark to swallow the next change told here, such as a save's.
                    const Vst2ChangeTeller::HostSetsParameter asHost (wrapper.changeTeller);
                    return dispatcherCB (effect, opcode, index, value, pointer, option);
                }
                case Vst2::effMainsChanged:
                {
                    const auto answer = dispatcherCB (effect, opcode, index, value, pointer, option);
                    wrapper.longestPiece = wrapper.announcedBlockSize.load(); // the scratch channels are gone
                    return answer;
                }
                default: break;
            }

            return dispatcherCB (effect, opcode, index, value, pointer, option);
        }

        /** The calls that a host that saves makes, which leave the instance as it is. */
        static bool onlyReads (Vst2::VstInt32 opcode)
        {
            switch (opcode)
            {
                case Vst2::effGetProgram:
                case Vst2::effGetProgramName:
                case Vst2::effGetParamLabel:
                case Vst2::effGetParamDisplay:
                case Vst2::effGetParamName:
                case Vst2::effGetChunk:
                case Vst2::effCanBeAutomated:
                case Vst2::effGetProgramNameIndexed:
                case Vst2::effGetInputProperties:
                case Vst2::effGetOutputProperties:
                case Vst2::effGetPlugCategory:
                case Vst2::effGetEffectName:
                case Vst2::effGetVendorString:
                case Vst2::effGetProductString:
                case Vst2::effGetVendorVersion:
                case Vst2::effCanDo:
                case Vst2::effGetTailSize:
                case Vst2::effGetVstVersion:
                case Vst2::effGetSpeakerArrangement: return true;
                default: return false;
            }
        }

        /** The processor tells the host that the project has changed by moving the parameter. */
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            changeTeller.change (index);
        }

        /** With the parameter's value as it is now, which is what the host reads. */
        void tellHost (int index)
        {
            if (const auto* parameter = processor.getParameters()[index])
                JuceVSTWrapper::audioProcessorParameterChanged (nullptr, index, parameter->getValue());
        }

        static void setParameterAsHost (Vst2::AEffect* effect, Vst2::VstInt32 index, float value)
        {
            auto& wrapper = of (effect);
            const Vst2ChangeTeller::HostSetsParameter asHost (wrapper.changeTeller);
            wrapper.stockSetParameter (effect, index, value);
        }

        /** The stock wrapper copies shared and missing outputs into scratch channels of twice the block size that the
            host announced, whatever the length of the block. So it is handed pieces no longer than the announced size,
            and the host's position moves on with each piece. A host that announces no size at all gets silence.
            The stock wrapper reads every input, so a missing one is replaced by silence.
        */
        template <typename Sample, void (JuceVSTWrapper::*stockProcess) (Sample**, Sample**, juce::int32)>
        static void processInPieces (Vst2::AEffect* effect, Sample** inputs, Sample** outputs,
                                     Vst2::VstInt32 numSamples)
        {
            auto& wrapper = of (effect);
            const auto numInputs = effect->numInputs, numOutputs = effect->numOutputs;

            // A host that never resumes us gets the preparation inside its first block, where its change must not
            // reach the host there.
            const Vst2ChangeTeller::Call block (wrapper.changeTeller, Vst2ChangeTeller::Call::Kind::audioThread);
            wrapper.changeTeller.hostHasProcessed();

            // The processor takes at most stereo, so the stock wrapper offers no more channels than that.
            if (std::max (numInputs, numOutputs) > OrvoDefines::maxChannels)
                return (wrapper.*stockProcess) (inputs, outputs, numSamples);

            const auto inputMissing = isAnyMissing (inputs, numInputs);
            auto longestPiece = wrapper.longestPiece.load (std::memory_order_relaxed);

            if (inputMissing)
                longestPiece = std::min (longestPiece, silentInputSamples);
            else if (numSamples <= longestPiece && outputs != nullptr)
                return (wrapper.*stockProcess) (inputs, outputs, numSamples);

            if (longestPiece < 1)
                return silence (outputs, numOutputs, numSamples);

            const auto pieceSamples = OrvoDefines::getPieceSamples (numSamples, longestPiece);
            std::array<Sample*, OrvoDefines::maxChannels> pieceInputs {}, pieceOutputs {};

            for (int offset = 0; offset < numSamples; offset += pieceSamples)
            {
                moveOn (inputs, numInputs, offset, pieceInputs, silentInput<Sample>.data());
                moveOn (outputs, numOutputs, offset, pieceOutputs, (Sample*) nullptr);
                wrapper.pieceOffset = offset;
                (wrapper.*stockProcess) (pieceInputs.data(), pieceOutputs.data(),
                                         std::min (pieceSamples, numSamples - offset));
            }

            wrapper.pieceOffset = 0;
        }

        template <typename Sample>
        static bool isAnyMissing (Sample* const* channels, int numChannels)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                if (channels == nullptr || channels[channel] == nullptr)
                    return true;

            return false;
        }

        /** A missing channel becomes the one given in its place. */
        template <typename Sample>
        static void moveOn (Sample* const* channels, int numChannels, int offset,
                            std::array<Sample*, OrvoDefines::maxChannels>& piece, Sample* missing)
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                auto* samples = channels != nullptr ? channels[channel] : nullptr;
                piece[(size_t) channel] = samples != nullptr ? samples + offset : missing;
            }
        }

        template <typename Sample>
        static void silence (Sample* const* channels, int numChannels, int numSamples)
        {
            for (int channel = 0; channel < numChannels && channels != nullptr; ++channel)
                if (auto* samples = channels[channel])
                    std::fill_n (samples, numSamples, Sample {});
        }

        /** The scratch channels are made at the size announced when they are first needed, and dropped at a resume or
            suspend. Some hosts announce a new size while we run, so until the next of those a piece must fit the
            smallest size announced since the last. */
        void announceBlockSize (int blockSize)
        {
            announcedBlockSize = blockSize;
            longestPiece = std::min (longestPiece.load(), blockSize);
        }

        /** The processor goes by the position in samples alone. The stock wrapper rounds a position before the
            timeline's start a sample towards it, which the smoothing would carry through all of the play that follows.
         */
        juce::Optional<PositionInfo> getPosition() const override
        {
            auto position = JuceVSTWrapper::getPosition();

            if (! position.hasValue())
                return position;

            if (auto samples = position->getTimeInSamples())
            {
                const auto seconds = position->getTimeInSeconds().orFallback (0.0);

                if (seconds < 0.0 && processor.getSampleRate() > 0.0)
                    samples = std::llround (seconds * processor.getSampleRate());

                position->setTimeInSamples (*samples + pieceOffset);
            }

            return position;
        }

        /** Each instance gives the whole list once, and then only its end. Hosts walk it in their own ways: some make
            a new shell instance for each entry and walk it as far as that entry, and some scan again in the same
            process, so a position shared by all instances would hide entries from them. */
        int handleShellGetNextPlugin (void* nameBuffer)
        {
            if (nextPlugin > getNumSubPlugins())
                return 0;

            const auto shellId = nextPlugin++;
            writeName (getComponentClassName (shellId), nameBuffer);
            return shellId;
        }

        static void writeName (const juce::String& text, void* buffer)
        {
            text.copyToUTF8 (static_cast<char*> (buffer), Vst2::kVstMaxProductStrLen + 1);
        }

        static constexpr int stockBlockSize = 1024; ///< until the host announces one
        static constexpr int silentInputSamples = 4096;

        /** Only read: the stock wrapper copies inputs, and writes into them only where they are also outputs. */
        template <typename Sample>
        static inline std::array<Sample, silentInputSamples> silentInput {};

        const bool isShell;
        const juce::String name;
        const juce::AudioProcessor& processor;
        std::atomic<int> announcedBlockSize { stockBlockSize }, longestPiece { stockBlockSize };
        int pieceOffset = 0; ///< of the piece in the host's block; the audio thread's
        int nextPlugin = 1;  ///< the shell id that the list gives next; the host's main thread

        Vst2::AEffectSetParameterProc stockSetParameter = nullptr;
        Vst2ChangeTeller changeTeller;
    };

    Vst2::AEffect* pluginEntryPoint (Vst2::audioMasterCallback audioMaster)
    {
        constexpr auto wrapperType = juce::AudioProcessor::wrapperType_VST;

        const auto askHost = [audioMaster] (Vst2::VstInt32 opcode, const char* text = nullptr)
        { return audioMaster (nullptr, opcode, 0, 0, const_cast<char*> (text), 0); };

        if (hideFromHost (wrapperType) || askHost (Vst2::audioMasterVersion) == 0)
            return nullptr;

        askHost (Vst2::audioMasterCanDo, "shellCategory");
        const auto shellId = (Vst2::VstInt32) askHost (Vst2::audioMasterCurrentId);

        try
        {
            const FrameworkUser framework;
            auto processor = juce::rawToUniquePtr (createPluginFilterOfType (wrapperType, shellId));
            return (new ShellWrapper (audioMaster, std::move (processor)))->getAEffect();
        }
        catch (...)
        {
            return nullptr;
        }
    }

#if JUCE_LINUX
    /** Some hosts unload the module while they still hold an instance: MusE's scanner never closes the one that it
        asks for the list of sub-plug-ins. Its threads would then run on into code that is gone. So what the host has
        left open is closed here as the host would close it, and everything ends as it does after the host's last
        close. The system calls this as it unloads the module, before it destroys the module's static objects. As the
        process ends it calls this after them, which are then left as they are, and so are the instances. On Windows
        the end of a module comes under the system's loader lock, where waiting for a thread to end can hang. */
    [[gnu::destructor]] void closeWhatTheHostLeftOpen()
    {
        if (ModuleEnd::hasProcessBegunToEnd())
            return;

        while (auto* effect = OpenInstances::getNewest())
            effect->dispatcher (effect, Vst2::effClose, 0, 0, nullptr, 0);
    }
#endif
} // namespace
} // namespace OVM

extern "C" [[gnu::visibility ("default")]] Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    JUCE_AUTORELEASEPOOL
    {
#if JUCE_MAC
        juce::initialiseMacVST();
#endif
        return OVM::pluginEntryPoint (audioMaster);
    }
}

#if JUCE_MAC
extern "C" [[gnu::visibility ("default")]] Vst2::AEffect* main_macho (Vst2::audioMasterCallback audioMaster)
{
    return VSTPluginMain (audioMaster);
}
#endif
