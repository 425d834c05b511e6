// An upright bar that shows an instance's input or output level. Message thread, or a holder of its lock.
#pragma once

#include "State/CurrentDataDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class MeterCMP : public juce::Component
{
public:
    MeterCMP (const juce::ValueTree& instanceNode, CurrentDataDVT::MeterType);

    void paint (juce::Graphics&) override;

private:
    static constexpr float minDb = -90.0f, maxDb = 10.0f;

    void updateCurrentDataTree();
    void updateMeterValue();
    int rowOf (float db) const;

    InstanceDVTNoFields instance;
    std::unique_ptr<CurrentDataDVT> currentData;
    const CurrentDataDVT::MeterType meterType;
    std::atomic<float> level { minDb };
};
} // namespace OVM
