/*
 * Connects two clickable labels to the shared settings and the download question. Changes of the
 * instance's properties renew the version line, and changes of the version client show or hide the
 * notice; the constructor runs both updates once for the first state.
 */
#include "Editor/FooterCMP.h"

#include "Core/BuildSettings.h"
#include "Editor/MessageThread.h"
#include "Editor/OrvoLookAndFeel.h"
#include "Editor/SettingsWindow.h"

namespace OVM
{
FooterCMP::FooterCMP (const juce::ValueTree& instanceNode) : instance (instanceNode)
{
    using Look = OrvoLookAndFeel;

    addAndMakeVisible (logo);
    styleLabel (infoLabel, Look::CreditsFont(), Look::TextColorSecondary, juce::Justification::bottomRight);
    addAndMakeVisible (infoLabel);

    styleLabel (newVersionButton, Look::VersionUpdateFont(), Look::MeterColorHigh, juce::Justification::bottomRight);
    newVersionButton.setText ("(!)", juce::dontSendNotification);
    addChildComponent (newVersionButton);

    instance.setOnPropertyChanged ([this] { updateLabels(); });
    updateLabels();

    versionClient.onChange = [this] { updateVersionButton(); };
    updateVersionButton();
}

void FooterCMP::resized()
{
    // The look is inherited from a parent, which the footer does not have yet in its constructor,
    // so the image is fetched here. It must be set before the logo is positioned, as its size
    // decides the bounds.
    if (const auto* look = OrvoLookAndFeel::of (*this))
        logo.setImage (look->logoImage);

    OrvoLookAndFeel::positionAbsolute (logo, 84, 300);

    // In a footer 40 high the line is 20 high. The notice takes a 20 by 20 square from its right
    // end, and the version text gets what remains.
    auto line = getLocalBounds().removeFromBottom (getHeight() / 2);
    newVersionButton.setBounds (line.removeFromRight (line.getHeight()));
    infoLabel.setBounds (line);
}

void FooterCMP::updateLabels()
{
    if (deferToMessageThread (*this, &FooterCMP::updateLabels))
        return;

    infoLabel.setText ("v" + instance.getWithFields().getVersionString() + " - " + BuildSettings::makerName,
                       juce::dontSendNotification);
}

void FooterCMP::updateVersionButton()
{
    newVersionButton.setVisible (! versionClient.upToDate);
}

//==============================================================================
void FooterCMP::InfoLabel::mouseDown (const juce::MouseEvent&)
{
    SettingsWindow::show();
}

juce::String FooterCMP::InfoLabel::getTitle()
{
    return "Settings";
}

juce::String FooterCMP::InfoLabel::getBody()
{
    return "Click to open the settings that all instances share.";
}

void FooterCMP::NewVersionButton::mouseDown (const juce::MouseEvent&)
{
    owner.downloadQuestion.ask (owner.versionClient.latestVersion, owner.versionClient.notes);
}

juce::String FooterCMP::NewVersionButton::getTitle()
{
    return "New version: " + owner.versionClient.latestVersion;
}

juce::String FooterCMP::NewVersionButton::getBody()
{
    return "Click to view changes and start download.";
}
} // namespace OVM
