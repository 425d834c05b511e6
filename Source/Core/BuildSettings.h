// The product's names, and the servers that this build talks to. Any thread.
#pragma once

#include "BuildConfig.h"
#include "Core/Juce.h"

namespace OVM::BuildSettings
{
constexpr auto productName = OVM_PRODUCT_NAME;
constexpr auto makerName = OVM_MAKER_NAME;
constexpr auto version = OVM_VERSION;

/** An address holds the scheme and no path. An empty one switches its service off. */
struct Servers
{
    juce::String analyticsAddress, analyticsPropertyID, updateAddress;
};

/** The configured servers, over HTTPS. Tests point them at loopback before they start a service. */
Servers& servers();
} // namespace OVM::BuildSettings
