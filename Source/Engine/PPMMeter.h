// The peak meter of one channel: it rises at once and halves every 0.2 s.
// Audio thread; setSampleRate from any thread.
#pragma once

#include "Core/OrvoDefines.h"

namespace OVM
{
class PPMMeter
{
public:
    PPMMeter() { setSampleRate (OrvoDefines::designSampleRate); }

    void setSampleRate (int sampleRate);
    void process (const float* samples, int numSamples);

    float level = 0.0f; ///< linear; 1 is full scale

private:
    std::atomic<float> coefficient { 0.0f };
};
} // namespace OVM
