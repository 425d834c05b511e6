/*
 * Turns one loudness measurement into a single gain point at position 0. The preset is read under
 * the message lock, while the measurement and the write follow after its release.
 */
#include "Goals/MasterGOP.h"

#include "Goals/ControlReader.h"

namespace OVM
{
namespace
{
    struct MasteringControls
    {
        bool doMakeup;
        float targetDb;
    };

    MasteringControls readMasteringControls (int presetIndex)
    {
        using enum TechnicalPresets::Controls::Mastering;
        const ControlReader<MasteringPreset::Preset> preset (presetIndex);
        return { preset.flag (DoMakeup), preset.number (TargetRMS) };
    }
} // namespace

MasterGOP::MasterGOP (juce::ValueTree soundGoalModuleNode) : GoalOptimizer (soundGoalModuleNode) {}

auto MasterGOP::updateBreakPoints() -> JobStatus
{
    if (const auto controls = withMessageLock ([this] { return readMasteringControls (getPresetIndex()); }))
    {
        // Measured at -19 dB with a target of -16, the gain is 3 dB. Without makeup a point of 0
        // dB is still handed over, not an empty result.
        const auto gainDb = controls->doMakeup ? controls->targetDb - getOwnLoudness (controls->targetDb) : 0.0f;
        writeBreakPoints (AudioEffectType::Gain, toBreakPoints ({ { 0, gainDb } }));
    }

    return juce::ThreadPoolJob::jobHasFinished;
}
} // namespace OVM
