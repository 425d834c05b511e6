/*
 * Turns the configured hosts into one shared, changeable set of servers on the first call.
 */
#include "Core/BuildSettings.h"

namespace OVM::BuildSettings
{
static juce::String toAddress (const juce::String& host)
{
    // An empty host gets no scheme, so its address stays empty.
    return host.isEmpty() ? host : "https://" + host;
}

Servers& servers()
{
    static Servers configured { toAddress (OVM_ANALYTICS_HOST), OVM_ANALYTICS_PROPERTY_ID,
                                toAddress (OVM_UPDATE_SERVER) };
    return configured;
}
} // namespace OVM::BuildSettings
