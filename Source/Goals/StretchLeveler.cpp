/*
 * Runs the update shared by goals that level stretches of sound and duck them under sibling
 * voices. A derived class supplies the controls, and its constructor the secondary goal and the
 * level rule.
 */
#include "Goals/StretchLeveler.h"

namespace OVM
{
StretchLeveler::StretchLeveler (juce::ValueTree soundGoalModuleNode, SoundGoalType::Type secondaryGoal,
                                StretchCurve::LevelRule rule)
    : GoalOptimizer (soundGoalModuleNode, { SourceType::Voice }, { secondaryGoal }), levelRule (rule)
{
}

auto StretchLeveler::updateBreakPoints() -> JobStatus
{
    if (const auto controls = withMessageLock ([this] { return readControls(); }))
    {
        const auto rate = getSampleRate();
        // With a depth of 0 the envelope cannot affect the gains, so the sibling series are not
        // fetched at all.
        const auto envelope =
            controls->duckDepthDb != 0.0f ? createVoiceEnvelope (getSiblingLoudnessSeries(), rate) : VoiceMap();
        const auto gains = StretchCurve::processLoudness (getOwnLoudnessSeries(), *controls, envelope, levelRule, rate);
        writeBreakPoints (AudioEffectType::Gain, toBreakPoints (gains));
    }

    return juce::ThreadPoolJob::jobHasFinished;
}
} // namespace OVM
