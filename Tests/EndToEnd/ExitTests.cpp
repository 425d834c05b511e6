// Hosts that end their process with instances still open, or close, save or unload them while it ends. Each host is a
// child process, which loads the built plug-in with plain calls, as a host without the framework does.

#include "Editor/OrvoLookAndFeel.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/OwnProcess.h"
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

    /** Ends the host's process with a code that says what went wrong, from wherever it is. */
    [[noreturn]] void fail (const char* what, int code)
    {
        std::cerr << what << '\n';
        std::_Exit (code);
    }

    /** The threads of this process but its first that have never been given a name of their own, and so have the
        process's: our message thread, whose name is too long for the system, among them. */
    std::set<juce::String> getUnnamedThreads()
    {
        const auto tasks = juce::File ("/proc/self/task");
        const auto processName = tasks.getChildFile (juce::String (getpid())).getChildFile ("comm").loadFileAsString();
        std::set<juce::String> unnamed;

        for (const auto& task : tasks.findChildFiles (juce::File::findDirectories, false))
            if (task.getFileName() != juce::String (getpid())
                && task.getChildFile ("comm").loadFileAsString() == processName)
                unnamed.insert (task.getFileName());

        return unnamed;
    }

    /** The four sub-plug-ins, open and prepared. The test never destroys it: the process ends with it. */
    struct HostOfFour
    {
        virtual ~HostOfFour() = default;

        /** As a host closes them, each on its own, and lets go of the module's entry. */
        virtual void closeAll() = 0;

        /** After closeAll(). */
        virtual void unload() = 0;

        /** Whether each gives a state that is not empty. */
        virtual bool savesAll() = 0;
    };

    class Vst2Host final : public HostOfFour
    {
    public:
        explicit Vst2Host (const juce::File& file)
            : library (dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
        {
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

        void unload() override { dlclose (library); }

        /** With the names that a host stores beside the state. */
        bool savesAll() override
        {
            return std::ranges::all_of (effects,
                                        [] (auto* effect)
                                        {
                                            void* chunk = nullptr;
                                            char name[65] {};
                                            effect->dispatcher (effect, Vst2::effGetEffectName, 0, 0, name, 0);
                                            return effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &chunk, 0) > 0
                                                   && chunk != nullptr && std::string_view (name).starts_with ("Orvo");
                                        });
        }

        /** As a host that quits from inside a section of its own that it locks, and whose handler of a parameter's
            change locks it too: once our message thread waits for the lock there. */
        [[noreturn]] void exitInsideItsLock()
        {
            ownLock.lock();
            lockHolder = std::this_thread::get_id();
            locksAtAChange = true;

            // Each preparation's change waits for the end of its call, and then our message thread tells it.
            for (auto* effect : effects)
            {
                call (effect, Vst2::effMainsChanged, 0);
                call (effect, Vst2::effMainsChanged, 1);
            }

            while (! messageThreadWaits)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            std::exit (0);
        }

    private:
        static constexpr int blockSize = 512;

        static Vst2::VstIntPtr host (Vst2::AEffect*, int opcode, int, Vst2::VstIntPtr, void*, float)
        {
            if (opcode == Vst2::audioMasterAutomate && locksAtAChange && std::this_thread::get_id() != lockHolder)
            {
                messageThreadWaits = true;
                const std::scoped_lock lock (ownLock);
            }

            return opcode == Vst2::audioMasterVersion     ? 2400
                   : opcode == Vst2::audioMasterCurrentId ? currentId.load()
                                                          : 0;
        }

        static void call (Vst2::AEffect* effect, int opcode, Vst2::VstIntPtr value = 0, float option = 0)
        {
            effect->dispatcher (effect, opcode, 0, value, nullptr, option);
        }

        static inline std::atomic<Vst2::VstIntPtr> currentId;
        static inline std::mutex ownLock;
        static inline std::atomic<bool> locksAtAChange { false }, messageThreadWaits { false };
        static inline std::thread::id lockHolder;

        void* const library;
        std::vector<Vst2::AEffect*> effects;
    };

    class Vst3Host final : public HostOfFour
    {
    public:
        Vst3Host (const juce::File& file, bool makeAView)
            : library (dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
        {
            ((bool (*) (void*)) dlsym (library, "ModuleEntry")) (library);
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

            if (makeAView)
                makeView();
        }

        void closeAll() override
        {
            if (view != nullptr)
            {
                view->removed();
                view->release();
                controller->setComponentHandler (nullptr);
            }

            for (auto* component : components)
            {
                component->setActive (false);
                component->terminate();
                component->release();
            }

            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }

            factory->release();
        }

        void unload() override
        {
            ((bool (*)()) dlsym (library, "ModuleExit"))();
            dlclose (library);
        }

        bool savesAll() override
        {
            return std::ranges::all_of (components,
                                        [] (auto* component)
                                        {
                                            MemoryStream state;
                                            return component->getState (&state) == kResultOk && state.getSize() > 0;
                                        });
        }

    private:
        /** Of the first component, with a controller connected to it, as a host makes it to open an editor. */
        void makeView()
        {
            constexpr int controllerClass = 4;
            PClassInfo info;
            factory->getClassInfo (controllerClass, &info);
            factory->createInstance (info.cid, Vst::IEditController::iid, (void**) &controller);
            controller->initialize (nullptr);
            FUnknownPtr<Vst::IConnectionPoint> (controller)
                ->connect (FUnknownPtr<Vst::IConnectionPoint> (components.front()));
            FUnknownPtr<Vst::IConnectionPoint> (components.front())
                ->connect (FUnknownPtr<Vst::IConnectionPoint> (controller));
            view = controller->createView (Vst::ViewType::kEditor);

            if (view == nullptr)
                fail ("No view was made", 5);
        }

        void* const library;
        IPluginFactory* factory = nullptr;
        std::vector<Vst::IComponent*> components;
        Vst::IEditController* controller = nullptr;
        IPlugView* view = nullptr;
    };

    struct ExitingHost : testing::TestWithParam<Lab::Format>
    {
        /** What the host does in an exit handler that it registered before it loaded the module, which therefore runs
            after the module's static objects would be destroyed. */
        enum class AtTheEnd
        {
            nothing,
            close,
            closeAndUnload,
            save,
            removeTheViewCloseAndUnload
        };

        ExitingHost() { GTEST_FLAG_SET (death_test_style, "threadsafe"); }

        /** The host's process: it opens the four, waits until the status window's timer has run, and exits with 0. */
        static void runHost (Lab::Format format, AtTheEnd atTheEnd, bool exitInsideItsLock = false)
        {
            alarm (patienceSeconds); // a host that hangs as it exits ends with SIGALRM
            ending = atTheEnd;

            if (atTheEnd != AtTheEnd::nothing)
                std::atexit (endHost);

            const OwnScreen screen;
            const auto file = Lab::PluginModule::getLibraryFile (format);
            libraryPath = file.getFullPathName();
            const auto makeAView = atTheEnd == AtTheEnd::removeTheViewCloseAndUnload;
            auto* vst2Host = format == Lab::Format::vst2 ? new Vst2Host (file) : nullptr;
            hostToEnd = vst2Host != nullptr ? (HostOfFour*) vst2Host : new Vst3Host (file, makeAView);

            // The timer shows the status window, which opens where the status margin lies, while the host is active.
            screen.openOwnWindow();

            if (! screen.comesToShow ({ 52, 80, 1, 1 }, OrvoLookAndFeel::BackgroundColor))
                fail ("The status window did not show", 2);

            if (exitInsideItsLock)
                vst2Host->exitInsideItsLock();

            unnamedThreadsAtTheEnd = getUnnamedThreads();
            std::exit (0);
        }

        static void endHost()
        {
            if (ending == AtTheEnd::save)
            {
                if (! hostToEnd->savesAll())
                    fail ("A state was empty", 4);

                return;
            }

            // Our message thread stops as the process begins to end, the one thread that does, and no closing may
            // start it again. The alarm bounds the wait.
            while (std::ranges::includes (getUnnamedThreads(), unnamedThreadsAtTheEnd))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            const auto threadsBefore = countThreads();
            hostToEnd->closeAll();

            if (countThreads() > threadsBefore)
                fail ("A thread was started", 3);

            if (ending == AtTheEnd::close)
                return;

            // Our threads run on in the module's code until the process has ended.
            hostToEnd->unload();

            if (! isLoaded (libraryPath))
                fail ("The module was unloaded", 7);
        }

        static constexpr unsigned patienceSeconds = 60;
        static inline HostOfFour* hostToEnd = nullptr;
        static inline juce::String libraryPath;
        static inline std::set<juce::String> unnamedThreadsAtTheEnd;
        static inline AtTheEnd ending = AtTheEnd::nothing;
    };

    /** For what one format alone has. */
    struct ExitingVst2Host : testing::Test
    {
        ExitingVst2Host() { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
    };

    using ExitingVst3Host = ExitingVst2Host;
} // namespace

TEST_P (ExitingHost, EndsCleanlyWithItsInstancesOpen)
{
    EXPECT_EXIT (runHost (GetParam(), AtTheEnd::nothing), testing::ExitedWithCode (0), "");
}

TEST_P (ExitingHost, EndsCleanlyClosingItsInstancesAfterTheModulesStaticObjects)
{
    EXPECT_EXIT (runHost (GetParam(), AtTheEnd::close), testing::ExitedWithCode (0), "");
}

/** As a global plug-in manager, or a static holder of the module's handle, does. */
TEST_P (ExitingHost, EndsCleanlyUnloadingTheModuleAfterClosingItsInstances)
{
    EXPECT_EXIT (runHost (GetParam(), AtTheEnd::closeAndUnload), testing::ExitedWithCode (0), "");
}

/** As an autosave, or a session writer that keeps the user's work safe from a crash, does. */
TEST_P (ExitingHost, GivesItsStateToAHostThatSavesAsItsProcessEnds)
{
    EXPECT_EXIT (runHost (GetParam(), AtTheEnd::save), testing::ExitedWithCode (0), "");
}

/** The host's handler of a parameter's change waits for a lock that the exiting thread holds, while our message thread
    is inside it. */
TEST_F (ExitingVst2Host, EndsWhileOurMessageThreadWaitsInTheHostForALockThatTheExitingThreadHolds)
{
    EXPECT_EXIT (ExitingHost::runHost (Lab::Format::vst2, ExitingHost::AtTheEnd::nothing, true),
                 testing::ExitedWithCode (0), "");
}

TEST_F (ExitingVst3Host, LeavesItsEditorAndThreadsAsTheyAreWhenTheHostRemovesAndReleasesTheViewAtTheEnd)
{
    EXPECT_EXIT (ExitingHost::runHost (Lab::Format::vst3, ExitingHost::AtTheEnd::removeTheViewCloseAndUnload),
                 testing::ExitedWithCode (0), "");
}

OVM_IN_EACH_FORMAT (ExitingHost);
} // namespace OVM::Test
#endif
