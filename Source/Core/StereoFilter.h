// A cascade of biquads for one or two channels. One thread at a time, the audio thread included.
//
// It gives exactly what a juce::IIRFilter for each stage and channel gives, several times faster: a biquad spends
// most of its time waiting for its own last result, so all of them take their step for a sample together.
#pragma once

#include "Core/OrvoDefines.h"

namespace OVM
{
template <size_t numStages>
class StereoFilter
{
public:
    /** Keeps the filters' memory. */
    void setCoefficients (const std::array<juce::IIRCoefficients, numStages>& coefficients)
    {
        for (size_t i = 0; i < numStages; ++i)
        {
            const auto [b0, b1, b2, a1, a2] = coefficients[i].coefficients;
            stages[i].coefficients = { b0, b1, b2, a1, a2 };
        }
    }

    void reset()
    {
        for (auto& stage : stages)
            stage.memory = {};
    }

    /** `in` and `out` may be the same. */
    void process (OrvoDefines::Channels in, OrvoDefines::Channels out, int numSamples, int numChannels)
    {
        if (numChannels < 1)
            return;

        const auto right = (size_t) numChannels - 1; // a mono signal is its own other side
        auto running = stages;                       // a copy can stay in registers while samples are written

        for (int i = 0; i < numSamples; ++i)
        {
            Frame frame { in[0][i], in[right][i] };
            std::apply ([&] (auto&... stage) { ((frame = stage.step (frame)), ...); }, running);
            out[right][i] = frame[1];
            out[0][i] = frame[0];
        }

        stages = running;

        for (auto& stage : stages)
            for (auto& frame : stage.memory)
                for (auto& value : frame)
                    JUCE_SNAP_TO_ZERO (value);
    }

private:
    using Frame = std::array<float, OrvoDefines::maxChannels>;

    /** In transposed direct form II. */
    struct Stage
    {
        Frame step (Frame in)
        {
            const auto [b0, b1, b2, a1, a2] = coefficients;
            Frame out;

            for (size_t c = 0; c < in.size(); ++c)
            {
                out[c] = b0 * in[c] + memory[0][c];
                memory[0][c] = b1 * in[c] - a1 * out[c] + memory[1][c];
                memory[1][c] = b2 * in[c] - a2 * out[c];
            }

            return out;
        }

        std::array<float, 5> coefficients {};
        std::array<Frame, 2> memory {};
    };

    std::array<Stage, numStages> stages;
};
} // namespace OVM
