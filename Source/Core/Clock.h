// The wall clock, in milliseconds since the Unix epoch. Any thread, the audio thread included.
#pragma once

#include "Core/Juce.h"

namespace OVM::Clock
{
int64 now();

/** `time`, or just after `previous` where the clock has not moved on or has stepped back. */
int64 laterThan (int64 previous, int64 time = now());

/** Like now(), but later than every earlier result in this process, so that it puts events in order. */
int64 uniqueNow();

/** Holds the clock at a chosen time for as long as it exists. For tests. */
struct ScopedOverride
{
    explicit ScopedOverride (int64 time) { set (time); }
    ~ScopedOverride() { set (0); }

    void set (int64 time);
    void advance (int64 milliseconds) { set (now() + milliseconds); }

    JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
};
} // namespace OVM::Clock
