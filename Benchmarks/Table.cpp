/*
 * Collects rows of text whose first is the header, and lays them out column by column, each as
 * wide as its longest cell.
 */
#include "Benchmarks/Table.h"

namespace OVM::Bench
{
void Table::add (const juce::String& what, double figure, double target, const juce::String& unit)
{
    const auto withUnit = [&] (double number) { return juce::String::formatted ("%.3g ", number) + unit; };
    // A figure equal to its target does not hold, and neither does NaN.
    rows.push_back ({ what, withUnit (figure), withUnit (target), figure < target ? "yes" : "NO" });
}

juce::String Table::toString() const
{
    juce::StringArray lines;
    lines.strings.insertMultiple (0, "|", (int) rows.size());
    juce::String rule = "|";

    for (size_t column = 0; column < rows.front().size(); ++column)
    {
        auto width = 0;

        for (const auto& row : rows)
            width = std::max (width, row[column].length());

        for (size_t i = 0; i < rows.size(); ++i)
            lines.getReference ((int) i) << " " << rows[i][column].paddedRight (' ', width) << " |";

        rule << juce::String::repeatedString ("-", width + 2) << "|";
    }

    // The rule goes in last, since until then line i must belong to row i.
    lines.insert (1, rule);
    return lines.joinIntoString ("\n") + "\n";
}
} // namespace OVM::Bench
