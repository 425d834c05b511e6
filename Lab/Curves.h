// What an instance has decided, read from its saved state: the break points of its effects. Any thread.
#pragma once

#include "Core/Juce.h"

namespace OVM::Lab
{
/** Stored values by position on the timeline: gains, a frequency, or the compressor's settings text. */
using Curve = std::map<int64, juce::String>;

/** A curve for each effect of an instance node, in the node's order. */
using Curves = std::vector<Curve>;

Curves getCurves (const juce::ValueTree& instanceNode);

/** True when they have the same points, with texts that are equal or numbers that are this close. */
bool areAlike (const Curves&, const Curves&, double toleranceDb = 0.01);
} // namespace OVM::Lab
