// The VST3 entry: a factory of four components, made from the framework's unchanged wrapper. The host's threads.

#include "Plugin/Formats/JucePluginDefines.h"

#define GetPluginFactory stockGetPluginFactory
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#undef GetPluginFactory
#undef Component

#include "Core/MessageLock.h"
#include "Core/OrvoDefines.h"
#include "Plugin/Formats/FrameworkUser.h"
#include "Plugin/Formats/ModuleEnd.h"
#include "Plugin/Formats/ProcessorFactory.h"
#include "Plugin/Formats/Vst3State.h"

namespace OVM
{
namespace
{
    using namespace Steinberg;

    /** A copy of a block's main bus whose channels begin some samples later. */
    struct BusPiece
    {
        BusPiece (const Vst::AudioBusBuffers* buses, int numBuses, int offset)
        {
            if (numBuses < 1 || buses == nullptr || buses->channelBuffers32 == nullptr)
                return;

            bus.numChannels = std::min (buses->numChannels, OrvoDefines::maxChannels);
            bus.channelBuffers32 = channels.data();

            for (int channel = 0; channel < bus.numChannels; ++channel)
                if (auto* samples = buses->channelBuffers32[channel])
                    channels[(size_t) channel] = samples + offset;
        }

        OrvoDefines::Channels channels {};
        Vst::AudioBusBuffers bus;

        JUCE_DECLARE_NON_COPYABLE (BusPiece)
    };

    std::string readAll (IBStream& stream)
    {
        std::string bytes;
        std::array<char, 4096> buffer;

        for (;;)
        {
            int32 numRead = 0; // some hosts report a failure together with the last bytes
            stream.read (buffer.data(), (int32) buffer.size(), &numRead);

            if (numRead <= 0)
                return bytes;

            bytes.append (buffer.data(), (size_t) numRead);
        }
    }

    class Vst3Component final : private FrameworkUser, public juce::JuceVST3Component
    {
    public:
        explicit Vst3Component (Vst::IHostApplication* hostApplication) : JuceVST3Component (hostApplication)
        {
            freeMessageThread();
        }

        ~Vst3Component() override { holdMessageThread(); }

        /** As the process ends, the instance stays as it is. */
        uint32 PLUGIN_API release() override
        {
            return ModuleEnd::hasProcessBegunToEnd() ? 1 : JuceVST3Component::release();
        }

        tresult PLUGIN_API initialize (FUnknown* hostContext) override
        {
            return prepareAfter (JuceVST3Component::initialize (hostContext));
        }

        tresult PLUGIN_API terminate() override
        {
            return ModuleEnd::hasProcessBegunToEnd() ? kResultOk : JuceVST3Component::terminate();
        }

        tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& setup) override
        {
            const auto result = prepareAfter (JuceVST3Component::setupProcessing (setup));

            if (result == kResultTrue)
                setUpOffline = setup.processMode == Vst::kOffline;

            return result;
        }

        tresult PLUGIN_API setActive (TBool active) override
        {
            if (ModuleEnd::hasProcessBegunToEnd())
                return kResultOk;

            // Some hosts flag only the blocks of an export as offline, which leaves the flag set
            // when they activate us again for playback.
            if (active)
                getPluginInstance().setNonRealtime (setUpOffline);

            return JuceVST3Component::setActive (active);
        }

        tresult PLUGIN_API setState (IBStream* stream) override
        {
            if (stream == nullptr || stream->seek (0, IBStream::kIBSeekSet, nullptr) != kResultTrue)
                return JuceVST3Component::setState (stream);

            auto bytes = readAll (*stream);
            MemoryStream copy (bytes.data(), (TSize) bytes.size());
            return Vst3State::isIntact (bytes) ? JuceVST3Component::setState (&copy) : kResultFalse;
        }

        /** The stock wrapper copies a block into a buffer of the announced size, whatever the block's own is. */
        tresult PLUGIN_API process (Vst::ProcessData& block) override
        {
            const auto announced = getPluginInstance().getBlockSize();
            hostPosition = block.processContext != nullptr ? std::optional (block.processContext->projectTimeSamples)
                                                           : std::nullopt;

            if (block.numSamples <= announced)
                return JuceVST3Component::process (block);

            if (announced < 1)
                return kResultFalse;

            const auto pieceSamples = OrvoDefines::getPieceSamples (block.numSamples, announced);
            tresult result = kResultTrue;

            for (int offset = 0; result == kResultTrue && offset < block.numSamples; offset += pieceSamples)
                result = processPiece (block, offset, std::min (pieceSamples, block.numSamples - offset));

            return result;
        }

        /** The stock wrapper gives a position before the timeline's start as 0, so that a host's pre-roll would stand
            still there, and the smoothing would then carry the whole export a block further on. The processor goes by
            the position in samples alone. The audio thread's. */
        juce::Optional<PositionInfo> getPosition() const override
        {
            auto position = JuceVST3Component::getPosition();

            if (position.hasValue() && hostPosition.has_value())
                position->setTimeInSamples (*hostPosition);

            return position;
        }

    private:
        tresult prepareAfter (tresult stockResult)
        {
            auto& processor = static_cast<SmartAudioProcessor&> (getPluginInstance());

            if (stockResult == kResultTrue)
                processor.prepareToPlay (processor.getSampleRate(), processor.getBlockSize(), false);

            return stockResult;
        }

        tresult processPiece (const Vst::ProcessData& block, int offset, int numSamples)
        {
            BusPiece input (block.inputs, block.numInputs, offset), output (block.outputs, block.numOutputs, offset);
            auto context = block.processContext != nullptr ? *block.processContext : Vst::ProcessContext {};
            context.projectTimeSamples += offset;

            if (hostPosition.has_value())
                hostPosition = context.projectTimeSamples;

            auto piece = block;
            piece.numSamples = numSamples;
            piece.numInputs = input.bus.numChannels > 0 ? 1 : 0;
            piece.numOutputs = output.bus.numChannels > 0 ? 1 : 0;
            piece.inputs = &input.bus;
            piece.outputs = &output.bus;
            piece.processContext = &context;
            return JuceVST3Component::process (piece);
        }

        bool setUpOffline = false;
        std::optional<Steinberg::int64> hostPosition; ///< of the piece in process, as the host gave it
    };

#if JUCE_LINUX
    /** Stands in front of the framework's editor view. As the process ends, the host's removal and release of the view
        leave the editor as it is, and our threads: the framework's release of its last view starts our message thread
        again. The view tells the host of itself through the frame, which stands in front of the host's. */
    class ViewKeptAtTheEnd final : public IPlugView, public IPlugViewContentScaleSupport
    {
    public:
        /** Takes over the reference to the view. */
        explicit ViewKeptAtTheEnd (IPlugView& stockView) : view (stockView) {}

        tresult PLUGIN_API queryInterface (const TUID targetIID, void** object) override
        {
            const auto result = juce::testForMultiple (*this, targetIID, juce::UniqueBase<IPlugView> {},
                                                       juce::UniqueBase<IPlugViewContentScaleSupport> {},
                                                       juce::SharedBase<FUnknown, IPlugView> {});

            if (result.isOk())
                return result.extract (object);

            *object = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return (uint32) ++refCount; }

        uint32 PLUGIN_API release() override
        {
            if (ModuleEnd::hasProcessBegunToEnd())
                return (uint32) refCount.load();

            const auto remaining = --refCount;

            if (remaining == 0)
                delete this;

            return (uint32) remaining;
        }

        tresult PLUGIN_API removed() override { return ModuleEnd::hasProcessBegunToEnd() ? kResultOk : view.removed(); }

        tresult PLUGIN_API setFrame (IPlugFrame* newFrame) override
        {
            // The view may be resizing itself on our message thread meanwhile, so the host's frame goes last.
            if (newFrame == nullptr)
            {
                const auto result = view.setFrame (nullptr);
                frame.host = nullptr;
                return result;
            }

            frame.host = newFrame;
            return view.setFrame (&frame);
        }

        tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override
        {
            const FUnknownPtr<IPlugViewContentScaleSupport> scaling (&view);
            return scaling != nullptr ? scaling->setContentScaleFactor (factor) : kResultFalse;
        }

        tresult PLUGIN_API isPlatformTypeSupported (FIDString type) override
        {
            return view.isPlatformTypeSupported (type);
        }

        tresult PLUGIN_API attached (void* parent, FIDString type) override { return view.attached (parent, type); }
        tresult PLUGIN_API onWheel (float distance) override { return view.onWheel (distance); }

        tresult PLUGIN_API onKeyDown (char16 key, int16 keyCode, int16 modifiers) override
        {
            return view.onKeyDown (key, keyCode, modifiers);
        }

        tresult PLUGIN_API onKeyUp (char16 key, int16 keyCode, int16 modifiers) override
        {
            return view.onKeyUp (key, keyCode, modifiers);
        }

        tresult PLUGIN_API getSize (ViewRect* size) override { return view.getSize (size); }
        tresult PLUGIN_API onSize (ViewRect* newSize) override { return view.onSize (newSize); }
        tresult PLUGIN_API onFocus (TBool state) override { return view.onFocus (state); }
        tresult PLUGIN_API canResize() override { return view.canResize(); }
        tresult PLUGIN_API checkSizeConstraint (ViewRect* rect) override { return view.checkSizeConstraint (rect); }

    private:
        ~ViewKeptAtTheEnd() { view.release(); }

        /** Hosts know the view by the object that they were given. */
        struct Frame final : IPlugFrame
        {
            explicit Frame (ViewKeptAtTheEnd& viewInFront) : owner (viewInFront) {}

            tresult PLUGIN_API queryInterface (const TUID targetIID, void** object) override
            {
                if (auto* hostFrame = host.load())
                    return hostFrame->queryInterface (targetIID, object);

                *object = nullptr;
                return kNoInterface;
            }

            // Lives as long as the view, which does not count its references to the frame.
            uint32 PLUGIN_API addRef() override { return 1; }
            uint32 PLUGIN_API release() override { return 1; }

            tresult PLUGIN_API resizeView (IPlugView*, ViewRect* newSize) override
            {
                auto* hostFrame = host.load();
                return hostFrame != nullptr ? hostFrame->resizeView (&owner, newSize) : kResultFalse;
            }

            ViewKeptAtTheEnd& owner;
            std::atomic<IPlugFrame*> host { nullptr };
        };

        IPlugView& view;
        Frame frame { *this };
        std::atomic<int> refCount { 1 };
    };
#endif

    /** The message thread calls the host through this object, so the host rewires it only under that thread's lock. */
    class Vst3Controller final : private FrameworkUser,
                                 public juce::JuceVST3EditController,
                                 private SmartAudioProcessor::HostDirtyHinter
    {
    public:
        explicit Vst3Controller (Vst::IHostApplication* hostApplication) : JuceVST3EditController (hostApplication)
        {
            freeMessageThread();
        }

        ~Vst3Controller() override
        {
            holdMessageThread();
            terminate();
        }

        /** As the process ends, the instance stays as it is. */
        uint32 PLUGIN_API release() override
        {
            return ModuleEnd::hasProcessBegunToEnd() ? 1 : JuceVST3EditController::release();
        }

#if JUCE_LINUX
        IPlugView* PLUGIN_API createView (const char* name) override
        {
            auto* view = JuceVST3EditController::createView (name);
            return view != nullptr ? new ViewKeptAtTheEnd (*view) : nullptr;
        }
#endif

        tresult PLUGIN_API connect (IConnectionPoint* other) override
        {
            const MessageLock lock;
            const auto result = JuceVST3EditController::connect (other);

            if (auto* processor = getProcessor())
                processor->addHinter (*this);

            return result;
        }

        tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* handler) override
        {
            if (ModuleEnd::hasProcessBegunToEnd())
                return kResultOk;

            const MessageLock lock;
            return JuceVST3EditController::setComponentHandler (handler);
        }

        /** Lets go of the processor, and destroys it if the host has released the component first. */
        tresult PLUGIN_API terminate() override
        {
            if (ModuleEnd::hasProcessBegunToEnd())
                return kResultOk;

            const MessageLock lock;

            if (auto* processor = getProcessor())
                processor->removeHinter (*this);

            return JuceVST3EditController::terminate();
        }

    private:
        SmartAudioProcessor* getProcessor() const
        {
            return static_cast<SmartAudioProcessor*> (getPluginInstance());
        }

        /** Ends in setDirty (true), called on the message thread as VST3 demands. */
        void hintHostDirty() override
        {
            audioProcessorChanged (getProcessor(), ChangeDetails().withNonParameterStateChanged (true));
        }
    };

    template <SourceType::Type classNumber>
    FUnknown* createComponent (Vst::IHostApplication* hostApplication)
    {
        classNumberOfNextComponent = classNumber;
        return static_cast<Vst::IAudioProcessor*> (new Vst3Component (hostApplication));
    }

    FUnknown* createController (Vst::IHostApplication* hostApplication)
    {
        return static_cast<Vst::IEditController*> (new Vst3Controller (hostApplication));
    }

    class Vst3Factory final : public juce::JucePluginFactory
    {
    public:
        Vst3Factory()
        {
            addComponent<SourceType::Voice>();
            addComponent<SourceType::Music>();
            addComponent<SourceType::Master>();
            addComponent<SourceType::SoundFX>();
            add (juce::JuceVST3EditController::iid, kVstComponentControllerClass, JucePlugin_Name, createController);
        }

        /** One creation at a time, whichever threads the host uses. */
        tresult PLUGIN_API createInstance (FIDString classId, FIDString interfaceId, void** object) override
        {
            const FrameworkUser framework;
            return JucePluginFactory::createInstance (classId, interfaceId, object);
        }

    private:
        template <SourceType::Type classNumber>
        void addComponent()
        {
            const auto& base = juce::JuceVST3Component::iid;
            const FUID id (base.getLong1(), base.getLong2(), base.getLong3(), base.getLong4() + classNumber);
            add (id, kVstAudioEffectClass, getComponentClassName (classNumber), createComponent<classNumber>);
        }

        void add (const FUID& id, const char* category, const juce::String& name, juce::CreateFunction create)
        {
            registerClass ({ id, PClassInfo::kManyInstances, category, name.toRawUTF8(), JucePlugin_Vst3ComponentFlags,
                             JucePlugin_Vst3Category, JucePlugin_Manufacturer, JucePlugin_VersionString,
                             kVstVersionString },
                           create);
        }
    };
} // namespace
} // namespace OVM

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    if (OVM::hideFromHost (juce::AudioProcessor::wrapperType_VST3))
        return nullptr;

    if (juce::globalFactory == nullptr)
        juce::globalFactory = new OVM::Vst3Factory;
    else
        juce::globalFactory->addRef();

    return juce::globalFactory;
}
