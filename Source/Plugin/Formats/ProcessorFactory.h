// Turns a VST2 shell id or a VST3 class number into a processor. Needs the message-manager lock.
#pragma once

#include "Plugin/SmartAudioProcessor.h"

namespace OVM
{
/** Shell ids and class numbers run from 1 to this: they are the source types' indices. */
int getNumSubPlugins();

/** A shell id of 0 gives the shell itself, which is a Voice processor too. The caller owns the result. */
SmartAudioProcessor* createPluginFilterOfType (juce::AudioProcessor::WrapperType, int shellId);

/** The stock VST3 component makes its own processor, through a function without arguments. This is its argument. */
inline int classNumberOfNextComponent = 0;
} // namespace OVM
