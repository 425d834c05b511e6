/*
 * Runs the same noise through StereoFilter and through juce::IIRFilter, one for each channel and
 * stage in series, and demands equal samples with no tolerance.
 */
#include "Core/StereoFilter.h"
#include "Effects/Chain.h"

using namespace OVM;
using namespace OVM::Test;

TEST (StereoFilter, GivesExactlyWhatTheFrameworksFiltersGiveAlsoAsItDiesAway)
{
    const std::array stages { juce::IIRCoefficients::makeHighShelf (48000, 1500, 0.7, 1.6f),
                              juce::IIRCoefficients::makeHighPass (48000, 900) };

    for (const auto numChannels : { 1, 2 })
    {
        StereoFilter<2> filter;
        filter.setCoefficients (stages);
        juce::IIRFilter references[2][2];

        // The filters live through all five blocks and carry their state along, so the blocks with
        // peak 0 compare how the earlier sound fades out.
        for (const auto peak : { 1.0f, 0.5f, 0.0f, 0.0f, 0.0f })
        {
            std::array expected { noise (peak, 200), noise (peak, 200, 2) };
            auto actual = expected;
            const OrvoDefines::Channels channels { actual[0].data(), actual[1].data() };
            // Input and output are the same buffers, so this also covers filtering in place.
            filter.process (channels, channels, 200, numChannels);

            for (int c = 0; c < numChannels; ++c)
            {
                for (size_t stage = 0; stage < stages.size(); ++stage)
                {
                    references[c][stage].setCoefficients (stages[stage]);
                    references[c][stage].processSamples (expected[c].data(), 200);
                }
            }

            // With one channel, the second expected buffer is still the unfiltered input, so the
            // filter must have left that channel alone.
            EXPECT_EQ (actual, expected) << numChannels << " " << peak;
        }
    }
}
