// The fixture of the tests that load the built plug-in, once for each format.
#pragma once

#include "Lab/Project.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
struct EachFormat : testing::TestWithParam<Lab::Format>
{
    Lab::PluginModule module { GetParam() };
};

inline constexpr std::array allKinds { SourceType::Voice, SourceType::Music, SourceType::Master, SourceType::SoundFX };

/** In the order of allKinds, whose values are the shell ids and class numbers. */
inline constexpr std::array subPluginNames { "Orvo 'Voice' Audio Vantry", "Orvo 'Music' Audio Vantry",
                                             "Orvo 'Master' Audio Vantry", "Orvo 'SoundFX' Audio Vantry" };
} // namespace OVM::Test

namespace OVM::Lab
{
inline void PrintTo (Format format, std::ostream* stream)
{
    *stream << getName (format);
}
} // namespace OVM::Lab

/** Runs the TEST_Ps of a suite whose parameter is a Lab::Format. */
#define OVM_IN_EACH_FORMAT(Suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P (, Suite, testing::Values (Lab::Format::vst3, Lab::Format::vst2),                         \
                              testing::PrintToStringParamName())
