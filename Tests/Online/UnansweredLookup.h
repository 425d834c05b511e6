// A name server that does not answer, for one reserved name: while an object of this class exists, a lookup of that
// name waits in the test program's own getaddrinfo(), which comes before the system's, until the object lets it go.
// Other names are looked up as usual. Linux only. Message thread; the lookups may come from any.
#pragma once

#include <juce_core/juce_core.h>

namespace OVM::Test
{
class UnansweredLookup
{
public:
    static constexpr auto hostName = "unanswered.invalid";

    /** Points the address at the reserved name for as long as the object exists. */
    explicit UnansweredLookup (juce::String& address);

    /** Lets the lookups go, and waits until they have returned. */
    ~UnansweredLookup();

    /** Runs the message loop until a lookup of the name has started. False when none did. */
    [[nodiscard]] bool waitUntilStarted() const;

    /** True once a lookup has grown tired of waiting, and has returned without being let go. */
    bool hasGivenUp() const;

private:
    const juce::ScopedValueSetter<juce::String> setting;

    JUCE_DECLARE_NON_COPYABLE (UnansweredLookup)
};
} // namespace OVM::Test
