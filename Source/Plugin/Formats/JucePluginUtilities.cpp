// The framework's helpers for its wrappers, compiled with this plug-in's settings.

#include "Plugin/Formats/JucePluginDefines.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_utils.cpp>
