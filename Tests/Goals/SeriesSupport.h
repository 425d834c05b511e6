// Writing down series in tests, and reading them in failures.
#pragma once

#include "Goals/Series.h"

#include <gtest/gtest.h>

namespace OVM
{
inline void PrintTo (const SeriesPoint& point, std::ostream* out)
{
    *out << "(" << point.position << ", " << point.db << ")";
}
} // namespace OVM

namespace OVM::Test
{
constexpr int rate = 48000;

/** So many blocks in a row at one level. */
struct Blocks
{
    int count;
    float db;
};

inline Series seriesOf (const std::vector<Blocks>& runs, int64 start = 0)
{
    Series series;

    for (const auto& run : runs)
        for (auto i = 0; i < run.count; ++i, start += blockSamples)
            series.push_back ({ start, run.db });

    return series;
}
} // namespace OVM::Test
