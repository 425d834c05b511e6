/*
 * Keeps one properties file open for the whole process, behind a singleton. The static accessors
 * go through getInstance(), so the first of them creates the object, and its constructor fills in
 * the identity entries. A change is held in memory first and reaches the disk after a delay.
 */
#include "Core/PrefsStatsPropertiesFile.h"

#include "Core/BuildSettings.h"
#include "Core/Identifiers.h"

namespace OVM
{
JUCE_IMPLEMENT_SINGLETON (PrefsStatsPropertiesFile)

static juce::File getLocation (const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX
    // The framework would put the maker's folder straight into the home folder.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.getDefaultFile().getFileName());
#else
    return options.getDefaultFile();
#endif
}

// getOptions() runs here before `file` exists, so it must not use any member.
PrefsStatsPropertiesFile::PrefsStatsPropertiesFile() : file (getLocation (getOptions()), getOptions())
{
    // Made only when missing, so the ID stays the same from run to run. The name and version below
    // are overwritten each time, to match the running build.
    if (! file.containsKey (Analytics::KeyIDs::uuid))
        file.setValue (Analytics::KeyIDs::uuid, juce::Uuid().toString());

    file.setValue (Analytics::KeyIDs::appname, BuildSettings::productName);
    file.setValue (Analytics::KeyIDs::appversion, BuildSettings::version);
}

PrefsStatsPropertiesFile::~PrefsStatsPropertiesFile()
{
    // Without this, getInstance() would go on returning the deleted object.
    clearSingletonInstance();
}

juce::PropertiesFile::Options PrefsStatsPropertiesFile::getOptions() const
{
    juce::PropertiesFile::Options options;
    options.applicationName = BuildSettings::productName;
    options.filenameSuffix = "OVMStats";
    options.folderName = BuildSettings::makerName;
    options.osxLibrarySubFolder = "Application Support";
    // Each change restarts this delay, so a burst of changes is written once, three seconds after
    // the last.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::String PrefsStatsPropertiesFile::get (const juce::Identifier& key)
{
    return getInstance()->file.getValue (key);
}

int PrefsStatsPropertiesFile::getInt (const juce::Identifier& key, int defaultValue)
{
    return getInstance()->file.getIntValue (key, defaultValue);
}

void PrefsStatsPropertiesFile::set (const juce::Identifier& key, juce::var value)
{
    getInstance()->file.setValue (key, value);
}
} // namespace OVM
