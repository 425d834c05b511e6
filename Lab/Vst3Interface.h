// The declarations of the VST3 SDK. Its code is compiled into the framework.
#pragma once

#include "Core/Juce.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
