/*
 * Reads the look-ahead preference from the preferences file and turns it into a latency in
 * samples.
 */
#include "Core/OrvoDefines.h"

#include "Core/PrefsStatsPropertiesFile.h"

namespace OVM::OrvoDefines
{
const juce::String LatencySettingKey { "look_ahead_length_preset" };

Choice<LatencySetting::Setting> getLatencySettingFromPrefs()
{
    const auto stored = PrefsStatsPropertiesFile::get (LatencySettingKey);
    // An absent key must not reach the conversion, which would fall back to option 1.
    return stored.isEmpty() ? DefaultTrackLatencySetting : Choice<LatencySetting::Setting> (stored);
}

int getTrackLatencyInSamplesFromPrefs()
{
    const auto setting = getLatencySettingFromPrefs().value;
    // A setting two above TwoToThe11 gives 2048 << 2 = 8192 samples.
    return setting == LatencySetting::Zero ? 0 : 2048 << (setting - LatencySetting::TwoToThe11);
}
} // namespace OVM::OrvoDefines
