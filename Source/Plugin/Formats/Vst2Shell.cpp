// The VST2 entry: a shell of four sub-plug-ins, in front of the framework's unchanged wrapper. The host's threads.

#include "Plugin/Formats/JucePluginDefines.h"

#define VSTPluginMain stockVSTPluginMain
#define main_macho stockMainMacho
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
#undef VSTPluginMain
#undef main_macho
#undef Component
#undef Point

#include "Plugin/Formats/FrameworkUser.h"
#include "Plugin/Formats/ProcessorFactory.h"

namespace OVM
{
namespace
{
    class ShellWrapper final : private FrameworkUser, public JuceVSTWrapper
    {
    public:
        ShellWrapper (Vst2::audioMasterCallback host, std::unique_ptr<SmartAudioProcessor> newProcessor)
            : ShellWrapper (host, *newProcessor.release())
        {
        }

        ~ShellWrapper() override { holdMessageThread(); }

    private:
        ShellWrapper (Vst2::audioMasterCallback host, SmartAudioProcessor& owned)
            : JuceVSTWrapper (host, juce::rawToUniquePtr (&owned)), isShell (owned.noIdGiven), name (owned.getName())
        {
            getAEffect()->dispatcher = dispatch;
            freeMessageThread();
        }

        static Vst2::VstIntPtr dispatch (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                         Vst2::VstIntPtr value, void* pointer, float option)
        {
            const auto& wrapper = static_cast<ShellWrapper&> (*static_cast<JuceVSTWrapper*> (effect->object));

            switch (opcode)
            {
                case Vst2::effGetPlugCategory: return wrapper.isShell ? Vst2::kPlugCategShell : Vst2::kPlugCategEffect;
                case Vst2::effShellGetNextPlugin: return handleShellGetNextPlugin (pointer);
                case Vst2::effGetEffectName:
                case Vst2::effGetProductString: writeName (wrapper.name, pointer); return 1;
                default: return dispatcherCB (effect, opcode, index, value, pointer, option);
            }
        }

        /** The list is given once for each load of the module, whichever instance is asked. */
        static int handleShellGetNextPlugin (void* nameBuffer)
        {
            static int nextPlugin = 1;
            const auto shellId = nextPlugin++;

            if (shellId > getNumSubPlugins())
                return 0;

            writeName (getComponentClassName (shellId), nameBuffer);
            return shellId;
        }

        static void writeName (const juce::String& text, void* buffer)
        {
            text.copyToUTF8 (static_cast<char*> (buffer), Vst2::kVstMaxProductStrLen + 1);
        }

        const bool isShell;
        const juce::String name;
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
