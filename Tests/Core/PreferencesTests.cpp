/*
 * Checks which preferences outlive the instance that wrote them, and how the stored look-ahead
 * setting turns into a number of samples.
 */
#include "Core/OrvoDefines.h"
#include "Core/PrefsStatsPropertiesFile.h"

#include <gtest/gtest.h>

namespace OVM
{
using Prefs = PrefsStatsPropertiesFile;

TEST (Preferences, KeepTheUserIdAndTheLastChangesAcrossARestart)
{
    const auto uuid = Prefs::get ("uuid");
    EXPECT_TRUE (uuid.length() == 32 && uuid.containsOnly ("0123456789abcdef")) << uuid;

    Prefs::set ("openeditor", 7);
    Prefs::set ("appversion", "0.9");
    // Plays the part of a restart: the calls below need a new instance, which has only the file to
    // go by.
    Prefs::deleteInstance();

    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_TRUE (appData.getChildFile ("Dorvane/Orvomix.OVMStats").existsAsFile());
    EXPECT_EQ (Prefs::get ("uuid"), uuid);
    EXPECT_EQ (Prefs::getInt ("openeditor", 0), 7);
    // A key without a value gives back the caller's default, here -1.
    EXPECT_EQ (Prefs::getInt ("settingschange", -1), -1);
    // The exception among the values set above: the version does not come back as it was stored.
    EXPECT_EQ (Prefs::get ("appversion"), "1.1.1");
}

TEST (Preferences, GiveTheLookAheadInSamples)
{
    // TwoToThe11 means 2048 samples and TwoToThe16 means 65536. A text that names no setting gives
    // 0, just as Zero does.
    for (const auto& [stored, samples] : { std::pair { "", 8192 },
                                           { "LatencySetting.Zero", 0 },
                                           { "LatencySetting.TwoToThe11", 2048 },
                                           { "LatencySetting.TwoToThe16", 65536 },
                                           { "nonsense", 0 } })
    {
        Prefs::set ("look_ahead_length_preset", stored);
        EXPECT_EQ (OrvoDefines::getTrackLatencyInSamplesFromPrefs(), samples) << stored;
    }
}
} // namespace OVM
