/*
 * Copies an instance's host positions and levels between its node and a plain Block, one property
 * at a time, leaving the sample rate alone.
 */
#include "State/CurrentDataDVT.h"

namespace OVM
{
CurrentDataDVT::Block CurrentDataDVT::getBlock() const
{
    return { sampleInHostRealTime, sampleInHostLookAhead, inMeterValue, outMeterValue, compressorReduction };
}

void CurrentDataDVT::setBlock (const Block& block)
{
    sampleInHostRealTime = block.sampleInHostRealTime;
    sampleInHostLookAhead = block.sampleInHostLookAhead;
    inMeterValue = block.inMeterValue;
    outMeterValue = block.outMeterValue;
    compressorReduction = block.compressorReduction;
}
} // namespace OVM
