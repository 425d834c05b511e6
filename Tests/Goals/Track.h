// An instance with nothing but its brains, to which a test hands analyses and play states directly.
#pragma once

#include "Core/Clock.h"
#include "Goals/OrvoBrains.h"
#include "SeriesSupport.h"
#include "State/AnalysisModuleDVTWriter.h"
#include "State/AudioEffectDVT.h"
#include "State/CurrentDataDVT.h"
#include "Support/RegisteredInstance.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
class Track
{
public:
    explicit Track (SourceType::Type type) : instance (type) { brains.emplace (node); }

    void hear (const Series& loudness)
    {
        std::vector<juce::ValueTree> blocks;

        for (const auto& [position, db] : loudness)
            blocks.push_back (AnalysisBlockDVT::Block { position, Clock::now(), 0, 512, db }.createNode());

        AnalysisModuleDVTWriter (getLoudnessModule (instance).getRawTree()).addAnalysisBlocks (blocks, true);
    }

    void hear (const std::vector<Blocks>& runs) { hear (seriesOf (runs)); }

    /** Hears, and has the result in its effects before it returns. */
    void learn (const std::vector<Blocks>& runs)
    {
        hear (runs);
        brains->finishPendingUpdates();
    }

    void report (InstancePlayState::State state) { instance.updatePlayState ({ state, Clock::now() }); }
    void setSampleRate (int sampleRate) { CurrentDataDVT (instance.getCurrentData()).sampleRate = sampleRate; }
    void choose (SoundGoalType::Type goal, int index) { SoundGoalModuleDVT (getGoal (goal)).presetIndex = index; }

    juce::ValueTree getGoal (SoundGoalType::Type goal) const
    {
        for (const auto& module : SoundGoalsDVT (instance.getSoundGoals()).getActiveModules())
            if (SoundGoalModuleDVT (module).type.get().value == goal)
                return module;

        return {};
    }

    juce::ValueTree getEffect (AudioEffectType::Type type = AudioEffectType::Gain) const
    {
        for (const auto& effect : EffectsDVT (instance.getEffects()).getActiveAudioEffects())
            if (AudioEffectDVT (effect).type.get().value == type)
                return effect;

        return {};
    }

    /** The gain effect's break points, in dB and rounded to a hundredth. */
    Series getCurve() const
    {
        AudioEffectDVT effect (getEffect());
        Series curve;

        for (const auto& [position, gain] : effect.getBreakPoints())
            curve.push_back ({ position, std::round (gainToDb (gain) * 100.0f) / 100.0f });

        return curve;
    }

    /** The gain of the last break point at or before a block. */
    float getGainDb (int block) const
    {
        const auto curve = getCurve();
        const auto next = std::ranges::upper_bound (curve, block * blockSamples, {}, &SeriesPoint::position);
        return (next == curve.begin() ? next : next - 1)->db;
    }

    [[nodiscard]] bool waitForGain (int block, float db) const
    {
        return waitUntil ([&] { return getGainDb (block) == db; });
    }

    AnalysisUID getUID() const { return { AnalysisModuleType::Loudness, instance.getID() }; }

    std::optional<OrvoBrains> brains; ///< outlives the node's place in the registry, as in the plug-in
    RegisteredInstance instance;
    juce::ValueTree node = instance.getRawTree();
};

// Twenty seconds of steady music, and two voices that each speak for four of them.
inline const std::vector<Blocks> steadyMusic { { 1875, -20 } };
inline const std::vector<Blocks> earlySpeech { { 200, -100 }, { 375, -20 }, { 1300, -100 } };
inline const std::vector<Blocks> lateSpeech { { 1200, -100 }, { 375, -20 }, { 300, -100 } };
constexpr int inEarlySpeech = 400, inPause = 900, inLateSpeech = 1400;
constexpr float levelledDb = 9, duckedDb = -2;
} // namespace OVM::Test
