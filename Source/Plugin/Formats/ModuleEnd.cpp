// A host's process may end with the module still loaded and in use. The system then destroys the module's static
// objects on the thread that ends it, in the reverse order of their making, while the module's own threads run on:
// the message thread's timers, the optimizers. Most of those objects are made on first use, long after the module was
// loaded, so they go first, before anything that the module could have set up when it started. So the module learns
// of the end from the first of its static objects that is to be destroyed: every destruction that the module's code
// registers passes through here. At an unload the module's destructor functions have run by then, and everything is
// destroyed as usual.

#include "Plugin/Formats/ModuleEnd.h"

#include <juce_core/system/juce_TargetPlatform.h>

#include <atomic>

#if JUCE_LINUX
#include <array>
#include <dlfcn.h>
#endif

namespace OVM::ModuleEnd
{
namespace
{
    std::atomic<bool> processEnds { false };
    std::atomic<bool (*)()> processEndHandler { nullptr };
} // namespace

bool hasProcessBegunToEnd()
{
    return processEnds.load();
}

void setProcessEndHandler (bool (*handler)())
{
    processEndHandler = handler;
}

#if JUCE_LINUX
namespace
{
    /** Set by the system as it unloads the module, before it destroys the module's static objects. As the process
        ends it runs the destructor functions only after them. */
    std::atomic<bool> unloading { false };

    [[gnu::destructor]] void noteUnload()
    {
        unloading = true;
    }

    /** Keeps the module mapped for the rest of the process. Hosts may still close the instances and unload the
        module from exit handlers of their own, which run after the module's, while the module's threads run on in
        its code. */
    void stayLoaded()
    {
        Dl_info location {};

        if (dladdr (reinterpret_cast<void*> (&stayLoaded), &location) != 0 && location.dli_fname != nullptr)
            dlopen (location.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }

    struct Destruction
    {
        void (*destroy) (void*);
        void* object;
    };

    /** Kept in the module, as they stay for the rest of the process when it ends. Those that find no room here are
        registered as they come. */
    constinit std::array<Destruction, 4096> destructions {};
    std::atomic<size_t> numDestructions { 0 };

    void destroyUnlessTheProcessEnds (void* registered)
    {
        auto* destruction = static_cast<Destruction*> (registered);

        if (! unloading)
        {
            processEnds = true;

            // Decided at the first, once: one thread ends the process.
            static const auto keepAll = []
            {
                auto* handler = processEndHandler.load();

                if (handler == nullptr || ! handler())
                    return false;

                stayLoaded();
                return true;
            }();

            if (keepAll)
                return;
        }

        destruction->destroy (destruction->object);
    }
} // namespace
#endif
} // namespace OVM::ModuleEnd

#if JUCE_LINUX
/** The module's own code registers the destruction of its static objects here, with the module as their owner, so that
    the system still runs them at an unload, and at the end of the process only as far as the first. The system's own
    function, or a sanitizer's in its place, does the registering. */
extern "C" [[gnu::visibility ("hidden")]] int __cxa_atexit (void (*destroy) (void*), void* object,
                                                            void* module) noexcept
{
    using Register = int (*) (void (*) (void*), void*, void*);
    static const auto systemRegister = reinterpret_cast<Register> (dlsym (RTLD_DEFAULT, "__cxa_atexit"));

    using namespace OVM::ModuleEnd;

    if (systemRegister == nullptr)
        return -1;

    const auto index = numDestructions++;

    if (index >= destructions.size())
        return systemRegister (destroy, object, module);

    destructions[index] = { destroy, object };
    return systemRegister (destroyUnlessTheProcessEnds, &destructions[index], module);
}
#endif
