// A look-ahead peak limiter with a ceiling of -0.5 dB, which the break-point value switches on or off.
// Threads: see AudioEffect.
#pragma once

#include "Effects/AudioEffect.h"
#include "Effects/PeakWindow.h"

namespace OVM
{
class LimiterAFX : public AudioEffect
{
public:
    static constexpr float defaultCeilingDb = -0.5f;

    /** Under this ceiling a limiter only delays. */
    static constexpr float noCeilingDb = std::numeric_limits<float>::infinity();

    /** The limiter itself, for a look-ahead N of 128 or 256 samples. Audio thread. */
    template <int N>
    class DSP
    {
    public:
        static constexpr int latencySamples = N;

        /** Delays the audio by N samples, so that the gain has come down by the time that a peak leaves. */
        void processInPlace (OrvoDefines::Channels channels, int numSamples, int numChannels);

        float thresholdDB = defaultCeilingDb;

    private:
        struct Detector
        {
            void follow (float peak, PeakWindow<N>& window);

            typename PeakWindow<N>::Peak held;
            float envelope = 0.0f;
        };

        std::array<std::array<float, OrvoDefines::maxChannels>, N> delayLine {};
        int delayIndex = 0;

        PeakWindow<N> peakWindow;
        Detector detector;
    };

    explicit LimiterAFX (const juce::ValueTree& effectNode) : AudioEffect (effectNode, std::type_identity<bool>()) {}

    void process (const OrvoActuators::ProcessData& data) override;
    int64 getLatency() const override { return dsp.latencySamples; }

private:
    DSP<256> dsp;
};
} // namespace OVM
