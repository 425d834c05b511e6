/*
 * Counts allocations in a counter of each thread's own, so that other threads do not disturb a
 * measurement. The counter is fed by sanitizer hooks, by replaced C allocation functions or by a
 * replaced operator new, whichever the build allows; countAllocations() takes the difference
 * around the action.
 */
#include "Allocations.h"

#include <cstdlib>

static thread_local unsigned numAllocations = 0;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

static const auto hooksAreInstalled = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, size_t) { ++numAllocations; }, [] (const volatile void*) {});

#elif defined(__GLIBC__)

// The framework's containers call these directly, and operator new ends in them too.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    // Memory still comes from glibc's own heap, so its free() needs no replacement.
    [[gnu::visibility ("default")]] void* malloc (size_t size) noexcept
    {
        ++numAllocations;
        return __libc_malloc (size);
    }

    [[gnu::visibility ("default")]] void* calloc (size_t count, size_t size) noexcept
    {
        ++numAllocations;
        return __libc_calloc (count, size);
    }

    [[gnu::visibility ("default")]] void* realloc (void* old, size_t size) noexcept
    {
        ++numAllocations;
        return __libc_realloc (old, size);
    }
}

#else

void* operator new (size_t size)
{
    ++numAllocations;
    return std::malloc (size);
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, size_t) noexcept
{
    std::free (memory);
}

#endif

int OVM::Test::countAllocations (const std::function<void()>& action)
{
    const auto before = numAllocations;
    action();
    // Unsigned subtraction stays right when the counter wraps: from 4294967295 to 1 gives 2.
    // Memory freed again within the action still counts.
    return (int) (numAllocations - before);
}
