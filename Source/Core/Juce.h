// The framework's modules that the plug-in uses.
#pragma once

#include <juce_analytics/juce_analytics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace OVM
{
using juce::int64;
}
