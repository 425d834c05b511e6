/*
 * Runs a small always-on-top window whose text and frame colour come from a StatusHistory. Tree
 * notifications feed play states and audible updates into that history, and updateInfoLabel()
 * turns it into what is shown. A one-second timer calls the same method, so the status can also
 * change through time alone. The outer window handles dragging, visibility and being put on the
 * desktop, while its content closes it and can bring it back. The position is read from the
 * preferences at construction and written when the content is destroyed.
 */
#include "Editor/FloatingHeadWindow.h"

#include "BinaryData.h"
#include "Core/BuildSettings.h"
#include "Core/Clock.h"
#include "Core/Identifiers.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "Editor/MessageThread.h"
#include "Editor/Screen.h"
#include "Editor/SettingsWindow.h"

namespace OVM
{
constexpr int windowWidth = 300, windowHeight = 60;
constexpr int visibilityIntervalMs = 200, statusIntervalMs = 1000;
constexpr auto positionKeyX = "headvantry_pos_x", positionKeyY = "headvantry_pos_y";

/** Where the user left the window, unless that place is no longer on a display. */
static juce::Rectangle<int> getInitialBounds()
{
    constexpr int unset = -654321, defaultMargin = 50;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Rectangle saved (PrefsStatsPropertiesFile::getInt (positionKeyX, unset),
                                 PrefsStatsPropertiesFile::getInt (positionKeyY, unset), windowWidth, windowHeight);

    // The whole window must fit into one display's user area. On a display 1920 wide that starts
    // at 0, a saved x of 1600 ends at 1900 and is kept, while 1700 would end at 2000 and gives the
    // default place instead.
    if (saved.getX() != unset && saved.getY() != unset)
        for (const auto& display : displays.displays)
            if (display.userArea.toDouble().contains (saved.toDouble())) // stored numbers could overflow as ints
                return saved;

    // The primary display is a pointer that is null without displays, hence the question before it
    // is dereferenced. A user area that starts at (0, 25) puts the window at (50, 75).
    const auto corner = Screen::exists() ? displays.getPrimaryDisplay()->userArea.getPosition() : juce::Point<int>();
    return saved.withPosition (corner.translated (defaultMargin, defaultMargin));
}

FloatingHeadWindow::FloatingHeadWindow()
{
    addAndMakeVisible (content);
    setBounds (getInitialBounds());
    // The window has no resized() of its own, so the content gets its size here, once the window
    // has its bounds.
    content.setBounds (getLocalBounds());
    setAlwaysOnTop (true);
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    startTimer (visibilityIntervalMs);
}

void FloatingHeadWindow::putOnDesktop()
{
    // The screen is prepared only for a window that is really about to be added.
    if (! isOnDesktop() && Screen::prepareForWindow())
        addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
}

void FloatingHeadWindow::mouseDown (const juce::MouseEvent& event)
{
    dragger.startDraggingComponent (this, event);
}

void FloatingHeadWindow::mouseDrag (const juce::MouseEvent& event)
{
    // Without a constrainer the window can be dragged partly off a display. Such a place is stored
    // too, but getInitialBounds() does not restore it.
    dragger.dragComponent (this, event, nullptr);
}

void FloatingHeadWindow::timerCallback()
{
    // Visibility is separate from being on the desktop, so this does not bring back a window that
    // the user has closed.
    setVisible (windowSystem->isHostInForeground());
}

//==============================================================================
FloatingHeadWindow::TheComponent::TheComponent (FloatingHeadWindow& owner) : Component ("Head Vantry"), window (owner)
{
    using Look = OrvoLookAndFeel;

    setLookAndFeel (&lookAndFeel);
    setInterceptsMouseClicks (false, true); // all but the buttons is a handle for dragging

    robotHead.setImage (Look::loadImage (BinaryData::robothead_png, BinaryData::robothead_pngSize));
    addAndMakeVisible (robotHead);

    // A click on the window gives the keyboard to one of the buttons. A button with a name would then be the screen
    // that the usage events report, so they get their texts only.
    for (const auto& [button, text] : { std::pair { &helpButton, "?" }, { &closeButton, "X" } })
    {
        button->setButtonText (text);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    addLabel (infoLabel, Look::HeadVantryFont(), Look::TextColor, juce::Justification::topLeft);
    addLabel (titleLabel, Look::HeadVantryTitleBarFont(), Look::TextColorSecondary, juce::Justification::centredLeft);
    addLabel (versionLabel, Look::HeadVantryTitleBarFont(), Look::TextColorSecondary, juce::Justification::right);
    // A label's default border takes a pixel above and below and five at each side, which is too
    // much for a title only 6 pixels high.
    infoLabel.setBorderSize ({});
    titleLabel.setBorderSize ({});
    versionLabel.setText (juce::String ("v") + BuildSettings::version, juce::dontSendNotification);

    updateButton.setButtonText ("UPDATE AVAILABLE");
    updateButton.onClick = [this] { downloadQuestion.ask (versionClient.latestVersion, versionClient.notes); };
    addChildComponent (updateButton);
    versionClient.onChange = [this] { updateVersionButton(); };

    // These direct calls set the first state, without waiting for a change of version or the first
    // tick of the timer.
    updateVersionButton();
    updateInfoLabel();
    startTimer (statusIntervalMs);
}

FloatingHeadWindow::TheComponent::~TheComponent()
{
    // The look is a member and is destroyed before the Component base, which must not be left
    // pointing to it.
    setLookAndFeel (nullptr);

    // A scanner without a screen must not make the window forget its place.
    if (Screen::exists())
    {
        // The content fills the window from its top left corner, and the window's base class still
        // exists here, so this is the window's own position.
        PrefsStatsPropertiesFile::set (positionKeyX, getScreenX());
        PrefsStatsPropertiesFile::set (positionKeyY, getScreenY());
    }
}

void FloatingHeadWindow::TheComponent::addLabel (juce::Label& label, const juce::Font& font, juce::Colour colour,
                                                 juce::Justification justification)
{
    styleLabel (label, font, colour, justification);
    // Clicks on the text pass through to the window, which can thus be dragged by its labels as
    // well.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void FloatingHeadWindow::TheComponent::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColor);
    g.setColour (frameColour);
    g.drawRect (getLocalBounds());
    g.setColour (OrvoLookAndFeel::BackgroundColorSecondary);
    // Leaves a margin of 4 pixels at the left, right and bottom of the 300 by 60 window: 4 + 292 =
    // 296 and 14 + 42 = 56.
    g.fillRect (4, 14, 292, 42);
}

void FloatingHeadWindow::TheComponent::resized()
{
    OrvoLookAndFeel::position (robotHead, { 225, 4 });
    titleLabel.setBounds (8, 4, 213, 6);
    infoLabel.setBounds (8, 26, 213, 22);
    closeButton.setBounds (289, 4, 7, 7);
    helpButton.setBounds (278, 4, 7, 7);
    // The update button and the version label start at the same place, which works because
    // updateVersionButton() shows exactly one of them.
    updateButton.setBounds (207, 4, 67, 7);
    versionLabel.setBounds (207, 4, 49, 7);
}

void FloatingHeadWindow::TheComponent::valueTreePropertyChanged (juce::ValueTree& node,
                                                                 const juce::Identifier& property)
{
    if (property == DVT::AudioEffect::LastAudibleUpdate)
        lastAudibleUpdateChanged (node);
    else if (property == DVT::Instance::PlayState)
        playStateChanged (node);
}

void FloatingHeadWindow::TheComponent::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    // An instance may arrive with its play state already set, for which no property change is
    // sent.
    if (child.hasType (DVT::Global::Instance))
        playStateChanged (child);
}

void FloatingHeadWindow::TheComponent::playStateChanged (const juce::ValueTree& instanceNode)
{
    using Converter = juce::VariantConverter<Choice<InstancePlayState::State>>;

    // The history is updated at once on the calling thread, under the message lock. Only the
    // label's update may be deferred.
    if (history.reportPlayState (Converter::fromVar (instanceNode[DVT::Instance::PlayState]).value, Clock::now()))
        updateInfoLabel();
}

void FloatingHeadWindow::TheComponent::lastAudibleUpdateChanged (const juce::ValueTree& effectNode)
{
    history.reportAudibleUpdate (effectNode[DVT::AudioEffect::LastAudibleUpdate]);
    updateInfoLabel();
}

void FloatingHeadWindow::TheComponent::updateInfoLabel()
{
    if (deferToMessageThread (*this, &TheComponent::updateInfoLabel))
        return;

    // With the window closed at 5000 and an incomplete export that ended at 8000, the window comes
    // back. If the user closes it again at 9000, it stays closed, although the timer asks every
    // second.
    const auto status = history.getStatus (Clock::now());

    // Whoever closed the window before the export ended has not seen that it needs repeating.
    if (status.reportsIncompleteExport && closedAt < history.getExportEnd())
        window.putOnDesktop();

    infoLabel.setText (status.text, juce::dontSendNotification);
    frameColour = status.frameColour;
    repaint();
}

void FloatingHeadWindow::TheComponent::updateVersionButton()
{
    versionLabel.setVisible (versionClient.upToDate);
    updateButton.setVisible (! versionClient.upToDate);
}

void FloatingHeadWindow::TheComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
    {
        // Closing only takes the window off the desktop. The timers and the history carry on, so
        // updateInfoLabel() can compare this time with the end of a later export.
        closedAt = Clock::now();
        window.removeFromDesktop();
    }
    else
    {
        jassert (button == &helpButton);
        SettingsWindow::show();
    }
}
} // namespace OVM
