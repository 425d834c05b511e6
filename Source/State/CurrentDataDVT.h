// An instance's sample rate, host positions and meter levels. Message thread, or a holder of its lock.
#pragma once

#include "Core/Decibels.h"
#include "State/DorvaneValueTree.h"

namespace OVM
{
class CurrentDataDVT : public DorvaneValueTree
{
public:
    /** The values of one moment, as the audio thread publishes them. Levels are in dB. */
    struct Block
    {
        int64 sampleInHostRealTime = 0, sampleInHostLookAhead = 0;
        float inMeterValue = silenceDb, outMeterValue = silenceDb, compressorReduction = 0.0f;
    };

    enum MeterType
    {
        Input,
        Output
    };

    using DorvaneValueTree::DorvaneValueTree;

    Block getBlock() const;
    void setBlock (const Block&);

    DVTField<int> sampleRate { tree, DVT::CurrentData::SampleRate };
    DVTField<int64> sampleInHostRealTime { tree, DVT::CurrentData::SampleInHostRealTime };
    DVTField<int64> sampleInHostLookAhead { tree, DVT::CurrentData::SampleInHostLookAhead };
    DVTField<float> inMeterValue { tree, DVT::CurrentData::InMeterValue };
    DVTField<float> outMeterValue { tree, DVT::CurrentData::OutMeterValue };
    DVTField<float> compressorReduction { tree, DVT::CurrentData::CompressorReduction };
};
} // namespace OVM
