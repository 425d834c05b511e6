/*
 * Turns the chosen voice or master preset into one line of text and writes it as the compressor's
 * single break point, at position 0.
 */
#include "Goals/DynamicsGOP.h"

#include "Goals/ControlReader.h"

namespace OVM
{
namespace
{
    // Seven numbers, in the order in which toSettingsText() joins them.
    constexpr auto fallbackSettingsText = "4.00|-20.00|10.00|300.00|0.00|-0.50|-0.50";
    constexpr int settingsDecimals = 2;

    template <typename Preset>
    juce::String toSettingsText (const ControlReader<Preset>& preset)
    {
        using enum TechnicalPresets::Controls::Compressor;
        juce::StringArray values;

        for (const auto control : { Ratio, Threshold, Attack, Release, Makeup, PreThreshold, PostThreshold })
            values.add (juce::String (static_cast<double> (preset.number (control)), settingsDecimals));

        return values.joinIntoString ("|");
    }

    juce::String readSettingsText (SourceType::Type sourceType, int presetIndex)
    {
        switch (sourceType)
        {
            case SourceType::Voice: return toSettingsText (ControlReader<VoiceDynamicsPreset::Preset> (presetIndex));
            case SourceType::Master: return toSettingsText (ControlReader<MasterDynamicsPreset::Preset> (presetIndex));
            default: jassertfalse; return fallbackSettingsText;
        }
    }
} // namespace

DynamicsGOP::DynamicsGOP (juce::ValueTree soundGoalModuleNode) : GoalOptimizer (soundGoalModuleNode) {}

auto DynamicsGOP::updateBreakPoints() -> JobStatus
{
    // The lock is held only to read the preset, as writeBreakPoints() takes it again by itself.
    // Without the lock there is no text, and the update ends with nothing written.
    if (const auto text =
            withMessageLock ([this] { return readSettingsText (getSourceType().value, getPresetIndex()); }))
        writeBreakPoints (AudioEffectType::Compressor, { { 0, *text } });

    return juce::ThreadPoolJob::jobHasFinished;
}
} // namespace OVM
