// The largest of the last N values and its age, in constant time for each value. One thread at a time.
#pragma once

#include "Core/Juce.h"

#include <bit>

namespace OVM
{
/** The values are taken in runs of N. The window covers the end of the previous run, whose maxima were worked out when
    it was complete, and the run so far, whose maximum is kept up to date.
*/
template <int N>
class PeakWindow
{
public:
    struct Peak
    {
        float value = 0.0f;
        int age = 0; ///< 1 for the newest value
    };

    /** The value must not be negative. */
    void push (float value)
    {
        if (count == N)
            startNextRun();

        const auto entry = (Entry) std::bit_cast<juce::uint32> (value) << 32 | (Entry) (N + count);
        run[count++] = entry;
        largestOfRun = std::max (largestOfRun, entry);
    }

    /** The newest of equal values; of age 0 when all are 0. */
    Peak findPeak() const
    {
        const auto entry = std::max (largestOfRun, largestOfPreviousRunFrom[count]);
        const auto value = std::bit_cast<float> ((juce::uint32) (entry >> 32));
        return { value, value > 0.0f ? N + count - (int) (juce::uint32) entry : 0 };
    }

private:
    /** A value's bits above its place in the two runs, so that entries compare by value and then by recency. */
    using Entry = juce::uint64;

    void startNextRun()
    {
        Entry largest = 0;

        for (int i = N; --i >= 0;)
            largestOfPreviousRunFrom[i] = largest = std::max (largest, run[i] - N);

        largestOfRun = 0;
        count = 0;
    }

    std::array<Entry, N> run {};
    std::array<Entry, N + 1> largestOfPreviousRunFrom {};
    Entry largestOfRun = 0;
    int count = 0;
};
} // namespace OVM
