/*
 * Carries one effect node's settings from the state tree to the audio thread. Bypass and amount
 * pass through atomics; break points are turned into a new curve, which replaces the old one under
 * the mutex that getValues takes.
 */
#include "Effects/AudioEffect.h"

#include "Core/Identifiers.h"

namespace OVM
{
AudioEffect::AudioEffect (const juce::ValueTree& effectNode, CurveReader reader)
    : effectTree (effectNode), readCurve (reader)
{
    updateSoundGoalTree();
    effectTree.setOnPropertyChanged (
        [this]
        {
            jassertfalse; // nothing moves an effect to another goal
            updateSoundGoalTree();
        },
        DVT::AudioEffect::BelongsToSoundGoal);

    updateBreakPoints();
    effectTree.setOnPropertyChanged ([this] { updateBreakPoints(); }, DVT::AudioEffect::LastUpdate);
}

void AudioEffect::updateSoundGoalTree()
{
    soundGoalModule = std::make_shared<SoundGoalModuleDVT> (effectTree.getSoundGoalModule());
    updateBypassAndAmount();
    soundGoalModule->setOnPropertyChanged ([this] { updateBypassAndAmount(); });
}

void AudioEffect::updateBypassAndAmount()
{
    bypass = soundGoalModule->bypass.get();
    amount = Bounds::setting (soundGoalModule->amount.get());
}

void AudioEffect::updateBreakPoints()
{
    // Read and converted before the lock is taken, so that the audio thread waits for no more than
    // a swap.
    auto curve = readCurve (effectTree);

    const std::scoped_lock lock (mutex); // released before `curve` takes the old points with it
    breakPoints.swap (curve);
}
} // namespace OVM
