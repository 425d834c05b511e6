// The base of the effects: keeps a copy of an effect node's break points, and its goal's bypass and amount, for the
// audio thread. Lives on the message thread (or under its lock); process and getValue are for the audio thread.
#pragma once

#include "Effects/BreakPointCurve.h"
#include "Effects/OrvoActuators.h"
#include "State/AudioEffectDVT.h"
#include "State/SoundGoalsDVT.h"

#include <any>

namespace OVM
{
class AudioEffect
{
public:
    using Interpolation = OVM::Interpolation;

    template <typename T>
    struct CurrentValue
    {
        bool bypass = true; ///< also set when there is no break point, so that the audio passes
        float amount = 1.0f;
        T value {};
    };

    virtual ~AudioEffect() = default;

    /** Reads `data.in` and writes `data.out`: at least one sample. */
    virtual void process (const OrvoActuators::ProcessData& data) = 0;

    /** In samples, bypassed or not. */
    virtual int64 getLatency() const { return 0; }

    /** T is the type that the effect was built with. */
    template <typename T, Interpolation interpolation>
    CurrentValue<T> getValue (int64 sample) const
    {
        return getValues<T, interpolation> ({ sample }).front();
    }

    /** Several values, all from the same version of the break points. */
    template <typename T, Interpolation interpolation, size_t count>
    std::array<CurrentValue<T>, count> getValues (const int64 (&samples)[count]) const
    {
        std::array<CurrentValue<T>, count> values;
        const std::scoped_lock lock (mutex);

        if (const auto& curve = std::any_cast<const BreakPointCurve<T>&> (breakPoints); ! curve.isEmpty())
            for (size_t i = 0; i < count; ++i)
                values[i] = { bypass, amount, curve.template valueAt<interpolation> (samples[i]) };

        return values;
    }

    void updateSoundGoalTree();

protected:
    /** An effect whose break points hold values of type T. They are converted when they are copied. */
    template <typename T>
    AudioEffect (const juce::ValueTree& effectNode, std::type_identity<T>)
        : AudioEffect (effectNode,
                       [] (AudioEffectDVT& tree) { return std::any (BreakPointCurve<T> (tree.getBreakPoints())); })
    {
    }

private:
    using CurveReader = std::any (*) (AudioEffectDVT&);

    AudioEffect (const juce::ValueTree& effectNode, CurveReader);

    void updateBreakPoints();
    void updateBypassAndAmount();

    AudioEffectDVT effectTree;
    std::shared_ptr<SoundGoalModuleDVT> soundGoalModule;
    const CurveReader readCurve;

    mutable std::mutex mutex; ///< guards `breakPoints`
    std::any breakPoints;     ///< a BreakPointCurve of the effect's value type
    std::atomic<bool> bypass { false };
    std::atomic<float> amount { 1.0f };

    JUCE_DECLARE_NON_COPYABLE (AudioEffect)
};
} // namespace OVM
