/*
 * Gives each audio block one loudness value: it runs the channels through a chain of weighting
 * filters, takes the root mean square of their mono mix in decibels and queues the result through
 * the base class. The filters carry their state from block to block, so the blocks must come in
 * timeline order for a steady measurement.
 */
#include "Sensors/LoudnessAAN.h"

#include "Core/Decibels.h"

namespace OVM
{
using OrvoDefines::analysisBlockSamples, OrvoDefines::designSampleRate;

constexpr double shelfHz = 1500.0, shelfQ = 0.7;
constexpr float shelfGain = 1.5848932f; // +4 dB
constexpr double voiceCornerHz = 90.0, otherCornerHz = 30.0;

LoudnessAAN::LoudnessAAN (const juce::ValueTree& analysisModuleNode) : AudioAnalyzer (analysisModuleNode)
{
    // Reads the type from two levels above the module, and only here: a later change of type does
    // not move the corner.
    const auto sourceType = InstanceDVTNoFields (analysisModuleNode.getParent().getParent()).getSourceType();
    const auto cornerHz = sourceType.value == SourceType::Voice ? voiceCornerHz : otherCornerHz;

    const auto shelfFilters = juce::IIRCoefficients::makeHighShelf (designSampleRate, shelfHz, shelfQ, shelfGain);
    // Already worked out for one sample rate, unlike its neighbours: if designSampleRate changed,
    // its corner would shift.
    const juce::IIRCoefficients fixedHighPassFilters (0.99504429, -1.99008858, 0.99504429, 1.0, -1.99007630,
                                                      0.99010092);
    // Used twice in a row below, which doubles the slope; at the corner the two together take away
    // 6 dB.
    const auto butterworthFilters = juce::IIRCoefficients::makeHighPass (designSampleRate, cornerHz);
    weighting.setCoefficients ({ shelfFilters, fixedHighPassFilters, butterworthFilters, butterworthFilters });
}

void LoudnessAAN::analyze (const OrvoSensors::InData& data)
{
    // After a jump or a repeated block, the filters' memory belongs to other audio and would
    // colour the start of this one.
    if (data.startSample != lastStartSample + data.numSamples)
        weighting.reset();

    weighting.process (data.channel, { channelBuffers[0].data(), channelBuffers[1].data() }, analysisBlockSamples,
                       data.numChannels);

    // Rounded up to whole decibels: -23.4 is stored as -23.
    pushAnalysisData ({ .startSample = data.startSample,
                        .timeStamp = data.timeStamp,
                        .hash = getHash (data),
                        .bufferLength = data.numSamples,
                        .data = std::ceil (getLoudnessDb (data.numChannels)) });
    lastStartSample = data.startSample;
}

float LoudnessAAN::getLoudnessDb (int numChannels) const
{
    if (numChannels == 0)
        return silenceDb;

    auto sumOfSquares = 0.0f;

    // Averaging before squaring lets opposite channels cancel: 0.5 and -0.5 add nothing, while 0.5
    // in both counts like 0.5 in mono.
    for (size_t i = 0; i < analysisBlockSamples; ++i)
        sumOfSquares += juce::square (numChannels == 1 ? channelBuffers[0][i]
                                                       : (channelBuffers[0][i] + channelBuffers[1][i]) * 0.5f);

    return gainToDb (std::sqrt (sumOfSquares / analysisBlockSamples));
}
} // namespace OVM
