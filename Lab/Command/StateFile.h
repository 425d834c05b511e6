// The states of a project's instances in one XML file, as a host keeps them in its project file. Message thread only.
#pragma once

#include "Lab/Project.h"

namespace OVM::Lab
{
/** Throws an Error when the file cannot be written. */
void saveState (Project&, Format, const juce::File&);

/** Throws an Error unless the file was saved with the same kinds of tracks and the same format. */
void loadState (Project&, Format, const juce::File&);
} // namespace OVM::Lab
