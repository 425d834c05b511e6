// The latest 2 N samples of one channel: a delay of up to N and a block of up to N. Audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
template <int N>
class RingBuffer
{
public:
    void clear()
    {
        samples.fill (0.0f);
        writeIndex = 0;
    }

    void write (const float* source, int count)
    {
        const auto firstPart = std::min (size - writeIndex, count);
        std::copy_n (source, firstPart, samples.data() + writeIndex);
        std::copy_n (source + firstPart, count - firstPart, samples.data());
        writeIndex = (writeIndex + count) % size;
    }

    /** Copies the `count` samples that end `delay` samples before the end of what was written. */
    void get (int delay, float* destination, int count) const
    {
        jassert (delay + count <= size);
        const auto start = (writeIndex - delay - count + size) % size;
        const auto firstPart = std::min (size - start, count);
        std::copy_n (samples.data() + start, firstPart, destination);
        std::copy_n (samples.data(), count - firstPart, destination + firstPart);
    }

private:
    static constexpr int size = 2 * N;

    std::array<float, size> samples {};
    int writeIndex = 0;
};
} // namespace OVM
