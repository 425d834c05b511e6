// The benchmark's result: figures beside their targets, as a Markdown table.
#pragma once

#include "Core/Juce.h"

namespace OVM::Bench
{
class Table
{
public:
    /** A figure that should stay under its target. */
    void add (const juce::String& what, double figure, double target, const juce::String& unit);

    juce::String toString() const;

private:
    using Row = std::array<juce::String, 4>;

    std::vector<Row> rows { { "what", "measured", "target", "holds" } };
};
} // namespace OVM::Bench
