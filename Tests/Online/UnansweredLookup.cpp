#include "Online/UnansweredLookup.h"

#include "Support/Waiting.h"

#if JUCE_LINUX
#include <condition_variable>
#include <dlfcn.h>
#include <netdb.h>

namespace OVM::Test
{
namespace
{
    // Long enough to mean "never", so that a deletion which waits for the lookup returns only after it has given up;
    // short enough that a test which fails that way still ends.
    constexpr auto patience = std::chrono::seconds (60);

    struct Lookups
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool unanswered = false, gaveUp = false;
        int started = 0, returned = 0;
    };

    Lookups& getLookups()
    {
        static Lookups lookups;
        return lookups;
    }

    /** True when the name is the reserved one while it goes unanswered, after the lookup has waited. */
    bool waitsUnanswered (const char* name)
    {
        auto& lookups = getLookups();
        std::unique_lock lock (lookups.mutex);

        if (name == nullptr || std::string_view (name) != UnansweredLookup::hostName || ! lookups.unanswered)
            return false;

        ++lookups.started;
        lookups.changed.notify_all();

        if (! lookups.changed.wait_for (lock, patience, [&] { return ! lookups.unanswered; }))
            lookups.gaveUp = true;

        ++lookups.returned;
        lookups.changed.notify_all();
        return true;
    }
} // namespace

UnansweredLookup::UnansweredLookup (juce::String& address) : setting (address, juce::String ("https://") + hostName)
{
    auto& lookups = getLookups();
    const std::scoped_lock lock (lookups.mutex);
    lookups.unanswered = true;
    lookups.gaveUp = false;
    lookups.started = lookups.returned = 0;
}

UnansweredLookup::~UnansweredLookup()
{
    auto& lookups = getLookups();
    std::unique_lock lock (lookups.mutex);
    lookups.unanswered = false;
    lookups.changed.notify_all();
    lookups.changed.wait_for (lock, patience, [&] { return lookups.returned == lookups.started; });
}

bool UnansweredLookup::waitUntilStarted() const
{
    return waitUntil (
        []
        {
            auto& lookups = getLookups();
            const std::scoped_lock lock (lookups.mutex);
            return lookups.started > 0;
        });
}

bool UnansweredLookup::hasGivenUp() const
{
    auto& lookups = getLookups();
    const std::scoped_lock lock (lookups.mutex);
    return lookups.gaveUp;
}
} // namespace OVM::Test

// Comes before the system's for everything in the program, the network library included: the program's own symbols
// are the first that the dynamic linker looks at, once they are visible to it.
extern "C" __attribute__ ((visibility ("default"))) int getaddrinfo (const char* name, const char* service,
                                                                     const addrinfo* hints, addrinfo** result)
{
    if (OVM::Test::waitsUnanswered (name))
        return EAI_AGAIN;

    using Lookup = int (*) (const char*, const char*, const addrinfo*, addrinfo**);
    static const auto system = reinterpret_cast<Lookup> (dlsym (RTLD_NEXT, "getaddrinfo"));
    return system (name, service, hints, result);
}
#endif
