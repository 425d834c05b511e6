// Measures each block's weighted loudness in whole decibels. Threads: as AudioAnalyzer.
#pragma once

#include "Core/StereoFilter.h"
#include "Sensors/AudioAnalyzer.h"

namespace OVM
{
class LoudnessAAN : public AudioAnalyzer
{
public:
    explicit LoudnessAAN (const juce::ValueTree& analysisModuleNode);

    void analyze (const OrvoSensors::InData&) override;

private:
    float getLoudnessDb (int numChannels) const;

    int64 lastStartSample = 0;

    /** A high shelf and a high-pass in the manner of K-weighting, then the track's low cut in two stages. */
    StereoFilter<4> weighting;
    std::array<std::array<float, OrvoDefines::analysisBlockSamples>, OrvoDefines::maxChannels> channelBuffers {};
};
} // namespace OVM
