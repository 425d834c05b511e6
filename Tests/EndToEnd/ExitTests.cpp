// Hosts that end their process with instances still open, or close them while it ends. Each host is a child process,
// which loads the built plug-in with plain calls, as a host without the framework does.

#include "Editor/OrvoLookAndFeel.h"
#include "EndToEnd/EachFormat.h"
#include "Lab/Vst2Interface.h"
#include "Lab/Vst3Interface.h"
#include "Support/OwnScreen.h"

#if JUCE_LINUX
#include <dlfcn.h>
#include <unistd.h>

namespace OVM::Test
{
namespace
{
    using namespace Steinberg;

    /** The four sub-plug-ins, open and prepared. The test never destroys it: the process ends with it. */
    struct HostOfFour
    {
        virtual ~HostOfFour() = default;

        /** As a host closes them, each on its own, and lets go of the module's entry. */
        virtual void closeAll() = 0;
    };

    class Vst2Host final : public HostOfFour
    {
    public:
        explicit Vst2Host (const juce::File& file)
        {
            auto* library = dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            const auto entry = (Vst2::AEffect * (*) (Vst2::audioMasterCallback)) dlsym (library, "VSTPluginMain");

            for (const auto kind : allKinds)
            {
                currentId = kind;
                auto* effect = effects.emplace_back (entry (host));
                call (effect, Vst2::effOpen);
                call (effect, Vst2::effSetSampleRate, 0, 48000.0f);
                call (effect, Vst2::effSetBlockSize, blockSize);
                call (effect, Vst2::effMainsChanged, 1);

                std::array<std::array<float, blockSize>, 2> samples {};
                std::array channels { samples[0].data(), samples[1].data() };
                effect->processReplacing (effect, channels.data(), channels.data(), blockSize);
            }
        }

        void closeAll() override
        {
            for (auto* effect : effects)
            {
                call (effect, Vst2::effMainsChanged, 0);
                call (effect, Vst2::effClose);
            }
        }

    private:
        static constexpr int blockSize = 512;

        static Vst2::VstIntPtr host (Vst2::AEffect*, int opcode, int, Vst2::VstIntPtr, void*, float)
        {
            return opcode == Vst2::audioMasterVersion     ? 2400
                   : opcode == Vst2::audioMasterCurrentId ? currentId.load()
                                                          : 0;
        }

        static void call (Vst2::AEffect* effect, int opcode, Vst2::VstIntPtr value = 0, float option = 0)
        {
            effect->dispatcher (effect, opcode, 0, value, nullptr, option);
        }

        static inline std::atomic<Vst2::VstIntPtr> currentId;
        std::vector<Vst2::AEffect*> effects;
    };

    class Vst3Host final : public HostOfFour
    {
    public:
        explicit Vst3Host (const juce::File& file)
        {
            auto* library = dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            factory = ((GetFactoryProc) dlsym (library, "GetPluginFactory"))();

            for (const auto kind : allKinds)
            {
                PClassInfo info;
                factory->getClassInfo (kind - 1, &info);
                Vst::IComponent* component = nullptr;
                factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
                component->initialize (nullptr);
                component->setActive (true);
                components.push_back (component);
            }
        }

        void closeAll() override
        {
            for (auto* component : components)
            {
                component->setActive (false);
                component->terminate();
                component->release();
            }

            factory->release();
        }

    private:
        IPluginFactory* factory = nullptr;
        std::vector<Vst::IComponent*> components;
    };

    struct ExitingHost : testing::TestWithParam<Lab::Format>
    {
        enum class Closing
        {
            never,
            inExitHandler
        };

        ExitingHost() { GTEST_FLAG_SET (death_test_style, "threadsafe"); }

        /** The host's process: it opens the four, waits until the status window's timer has run, and exits with 0.
            What it closes in its exit handler it closes after the module's static objects are gone, since the handler
            was registered before the module was loaded. */
        static void runHost (Lab::Format format, Closing closing)
        {
            alarm (patienceSeconds); // a host that hangs as it exits ends with SIGALRM

            if (closing == Closing::inExitHandler)
                std::atexit ([] { hostToClose->closeAll(); });

            const OwnScreen screen;
            const auto file = Lab::PluginModule::getLibraryFile (format);
            hostToClose = format == Lab::Format::vst2 ? (HostOfFour*) new Vst2Host (file) : new Vst3Host (file);

            // The timer shows the status window, which opens where the status margin lies, while the host is active.
            screen.openOwnWindow();

            if (! screen.comesToShow ({ 52, 80, 1, 1 }, OrvoLookAndFeel::BackgroundColor))
            {
                std::cerr << "The status window did not show\n";
                std::_Exit (2);
            }

            std::exit (0);
        }

        static constexpr unsigned patienceSeconds = 60;
        static inline HostOfFour* hostToClose = nullptr;
    };
} // namespace

TEST_P (ExitingHost, EndsCleanlyWithItsInstancesOpen)
{
    EXPECT_EXIT (runHost (GetParam(), Closing::never), testing::ExitedWithCode (0), "");
}

TEST_P (ExitingHost, EndsCleanlyClosingItsInstancesAfterTheModulesStaticObjects)
{
    EXPECT_EXIT (runHost (GetParam(), Closing::inExitHandler), testing::ExitedWithCode (0), "");
}

OVM_IN_EACH_FORMAT (ExitingHost);
} // namespace OVM::Test
#endif
