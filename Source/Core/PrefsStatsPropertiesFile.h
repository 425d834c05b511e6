// What is remembered per user, outside the hosts' projects. Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class PrefsStatsPropertiesFile : private juce::DeletedAtShutdown
{
public:
    ~PrefsStatsPropertiesFile() override;

    juce::PropertiesFile::Options getOptions() const;

    /** Empty when the key is absent. */
    static juce::String get (const juce::Identifier& key);
    static int getInt (const juce::Identifier& key, int defaultValue);
    static void set (const juce::Identifier& key, juce::var value);

    juce::PropertiesFile file;

    JUCE_DECLARE_SINGLETON (PrefsStatsPropertiesFile, false)

private:
    PrefsStatsPropertiesFile();
};
} // namespace OVM
