// How the random tests are run. They do the same every time, unless the environment asks for more or for another seed.
#pragma once

#include <juce_core/juce_core.h>

namespace OVM::Test
{
inline int getSeed()
{
    return juce::SystemStats::getEnvironmentVariable ("ORVOMIX_TEST_SEED", "1").getIntValue();
}

inline int scaleEffort (int usualCount)
{
    return usualCount * juce::SystemStats::getEnvironmentVariable ("ORVOMIX_TEST_EFFORT", "1").getIntValue();
}
} // namespace OVM::Test
