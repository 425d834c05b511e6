/*
 * Copies three preset values while withMessageLock() holds the lock, then computes the gains after
 * its release and hands them to the base through writeBreakPoints(). An update that is stopped
 * while it waits for the lock writes nothing.
 */
#include "Goals/LevelerGOP.h"

#include "Goals/ControlReader.h"
#include "Goals/VoiceCurve.h"

namespace OVM
{
namespace
{
    constexpr float constantGainOffsetDb = 1.0f;

    struct LevelerControls
    {
        float targetDb, flux, amount;
    };

    LevelerControls readLevelerControls (int presetIndex)
    {
        using enum TechnicalPresets::Controls::Leveler;
        const ControlReader<VoiceLevelPreset::Preset> preset (presetIndex);
        return { preset.number (TargetRMS), preset.number (Flux), preset.number (Amount) };
    }
} // namespace

LevelerGOP::LevelerGOP (juce::ValueTree soundGoalModuleNode) : GoalOptimizer (soundGoalModuleNode) {}

auto LevelerGOP::updateBreakPoints() -> JobStatus
{
    if (const auto controls = withMessageLock ([this] { return readLevelerControls (getPresetIndex()); }))
    {
        const auto [targetDb, flux, amount] = *controls;
        Series gains;

        // An amount of 0 leaves the series empty, which toBreakPoints() turns into a factor of 1.
        // A flux of 0 gives one gain for the whole timeline: -20 dB measured against a target of
        // -16 becomes 4 + 1 = 5 dB.
        if (amount != 0.0f && flux == 0.0f)
            gains = { { 0, targetDb - getOwnLoudness (targetDb) + constantGainOffsetDb } };
        else if (amount != 0.0f)
            gains = VoiceCurve::processLoudness (getOwnLoudnessSeries(), targetDb, getSampleRate());

        writeBreakPoints (AudioEffectType::Gain, toBreakPoints (gains));
    }

    return juce::ThreadPoolJob::jobHasFinished;
}
} // namespace OVM
