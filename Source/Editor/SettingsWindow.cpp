/*
 * Shows one window of shared settings, created on demand and destroyed when closed. show() asks
 * the screen first, then makes or reuses the singleton, whose content builds one button per
 * latency option. A click writes the chosen identifier to the preferences, and the buttons are
 * then set again from what the preferences hold.
 */
#include "Editor/SettingsWindow.h"

#include "Core/BuildSettings.h"
#include "Core/OrvoDefines.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Editor/Screen.h"

namespace OVM
{
JUCE_IMPLEMENT_SINGLETON (SettingsWindow)

SettingsWindow::SettingsWindow()
    : DocumentWindow (juce::String (BuildSettings::productName) + " - Settings", OrvoLookAndFeel::BackgroundColor,
                      closeButton, false)
{
    setLookAndFeel (&lookAndFeel);
    // The content gives itself 500 by 92 pixels, and true makes the window follow that size, so
    // getWidth() and getHeight() below are already valid.
    setContentOwned (new Component, true);
    setDropShadowEnabled (false);
    setAlwaysOnTop (true); // like the hosts' plug-in windows, behind which it would open otherwise
    centreWithSize (getWidth(), getHeight());
}

SettingsWindow::~SettingsWindow()
{
    // lookAndFeel is a member and dies before the DocumentWindow base, which must not be left
    // pointing at it.
    setLookAndFeel (nullptr);
    clearSingletonInstance();
}

void SettingsWindow::show()
{
    if (! Screen::prepareForWindow())
        return;

    // Constructs the window on first use, hence the screen check above.
    auto& window = *getInstance();
    window.addToDesktop();
    window.setVisible (true);
    window.toFront (true);
}

void SettingsWindow::closeButtonPressed()
{
    // Deletes this very object, so nothing may touch a member afterwards.
    deleteInstance();
}

//==============================================================================
SettingsWindow::Component::Component()
{
    using Look = OrvoLookAndFeel;
    styleLabel (headingLabel, Look::ExplanationHeaderFont(), Look::TextColor, juce::Justification::centredLeft);
    styleLabel (latencyLabel, Look::ExplanationBodyFont(), Look::TextColor, juce::Justification::centredLeft);
    addAndMakeVisible (headingLabel);
    addAndMakeVisible (latencyLabel);

    latencySettingButtons = Segments::create<LatencySetting::Setting> (
        *this, *this, [] (int) { return std::make_unique<juce::TextButton>(); });

    updateLatencySettingButtonsFromPref();
    // Triggers resized(), so the buttons must exist by now to be laid out.
    setSize (500, 92);
}

void SettingsWindow::Component::resized()
{
    constexpr int margin = 20, labelWidth = 110, gap = 5;

    auto area = getLocalBounds().reduced (margin, 16);
    headingLabel.setBounds (area.removeFromTop (24));

    auto row = area.withTrimmedTop (12).withHeight (DialogLookAndFeel::buttonHeight);
    latencyLabel.setBounds (row.removeFromLeft (labelWidth));
    Segments::layOut (latencySettingButtons, row, gap);
}

void SettingsWindow::Component::updateLatencySettingButtonsFromPref()
{
    Segments::show (latencySettingButtons, OrvoDefines::getLatencySettingFromPrefs().getIndex());
}

void SettingsWindow::Component::buttonClicked (juce::Button* button)
{
    if (const auto index = Segments::chosenBy (latencySettingButtons, button))
    {
        const auto setting = Choice<LatencySetting::Setting>::fromIndex (*index);
        PrefsStatsPropertiesFile::set (OrvoDefines::LatencySettingKey, setting.getIdentifier().toString());
        updateLatencySettingButtonsFromPref();
    }
}
} // namespace OVM
