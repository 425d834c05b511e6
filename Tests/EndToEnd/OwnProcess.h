// What a test can see of its own process: whether a module is loaded in it, and how many threads it has.
#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <windows.h>

#include <tlhelp32.h>
#else
#include <dlfcn.h>
#endif

namespace OVM::Test
{
#if JUCE_WINDOWS
inline bool isLoaded (const juce::String& path)
{
    return GetModuleHandleW (path.toWideCharPointer()) != nullptr;
}

inline int countThreads()
{
    auto* snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread {};
    thread.dwSize = sizeof (thread);
    auto count = 0;

    for (auto more = Thread32First (snapshot, &thread); more; more = Thread32Next (snapshot, &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();

    CloseHandle (snapshot);
    return count;
}
#else
inline bool isLoaded (const juce::String& path)
{
    auto* handle = dlopen (path.toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
    return handle != nullptr && dlclose (handle) == 0;
}

inline int countThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
#endif
} // namespace OVM::Test
