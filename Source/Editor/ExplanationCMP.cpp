/*
 * Shows tips for whatever the mouse is over, with a blinking figure beside them. Givers push a
 * title and a body and pop them again, and a timer puts the newest pair on the labels once things
 * have settled. Panels are kept in a global map by instance ID, so whoever asks with the same ID
 * gets the same panel and texts.
 */
#include "Editor/ExplanationCMP.h"

#include "BinaryData.h"
#include "Core/Logger.h"
#include "Editor/OrvoLookAndFeel.h"
#include "State/GlobalData.h"

namespace OVM
{
namespace Global
{
    // The map's share keeps a panel alive when no editor shows it, until Destroy() is called. A
    // panel that is still held elsewhere outlives that too.
    static std::map<int64, std::shared_ptr<ExplanationCMP>> globalExplanation;
}

constexpr int debounceMs = 150; // a mouse that only crosses a giver must not make the texts flicker
constexpr int blinkMs = 150;
// The end is exclusive: the eyes stay open for 20,000 to 99,999 ms.
constexpr juce::Range openMsRange (20'000, 100'000);

ExplanationCMP::ExplanationCMP()
{
    using Look = OrvoLookAndFeel;

    // The children cover the panel, so their clicks have to be passed on for mouseDown() to see
    // them.
    addMouseListener (this, true);
    addAndMakeVisible (vantry);

    styleLabel (titleLabel, Look::ExplanationHeaderFont(), Look::TextColor, juce::Justification::topLeft);
    styleLabel (bodyLabel, Look::ExplanationBodyFont(), Look::TextColor, juce::Justification::topLeft);
    // Keeps the text at full width instead of squeezing it to fit.
    bodyLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (bodyLabel);

    // Called directly so that the default texts are there from the start.
    timerCallback();
    Logger::log ("ExplanationCMP created");
}

ExplanationCMP::~ExplanationCMP()
{
    Logger::log ("ExplanationCMP destroyed");
}

std::shared_ptr<ExplanationCMP> ExplanationCMP::get (int64 instanceID)
{
    // The first request for an ID inserts an empty entry, and the reference lets it be filled in
    // place.
    auto& panel = Global::globalExplanation[instanceID];

    if (panel == nullptr)
        panel = std::make_shared<ExplanationCMP>();

    return panel;
}

void ExplanationCMP::Destroy()
{
    Global::globalExplanation.clear();
}

// Each push needs one pop. Where givers are nested, the inner one's pop brings back the outer
// one's text.
void ExplanationCMP::pushExplanation (const juce::String& title, const juce::String& body)
{
    titles.push (title);
    bodies.push (body);
    // Restarts a running timer. After a push at 0 ms and a pop at 100 ms, the labels change only
    // at 250 ms, straight to the final state.
    startTimer (debounceMs);
}

void ExplanationCMP::popExplanation()
{
    // Both stacks are pushed and popped together, so a title always meets its own body. A surplus
    // pop does nothing.
    for (auto* texts : { &titles, &bodies })
        if (! texts->empty())
            texts->pop();

    startTimer (debounceMs);
}

static void showNewest (juce::Label& label, const std::stack<juce::String>& texts, const char* defaultText)
{
    label.setText (texts.empty() ? defaultText : texts.top(), juce::dontSendNotification);
    label.setColour (juce::Label::textColourId,
                     texts.empty() ? OrvoLookAndFeel::TextColorSecondary : OrvoLookAndFeel::TextColor);
}

void ExplanationCMP::timerCallback()
{
    showNewest (titleLabel, titles, "I'm all ears!");
    showNewest (bodyLabel, bodies,
                "Hold your mouse over the Settings for tips.\nClick here to open the Head Vantry floating window.");
    // Timers repeat until stopped, and this one is wanted once per change.
    stopTimer();
}

void ExplanationCMP::mouseDown (const juce::MouseEvent&)
{
    GlobalData::get()->showHeadVantry();
}

void ExplanationCMP::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColorSecondary);
    g.setColour (OrvoLookAndFeel::BackgroundColor);
    g.fillRect (62, 4, 348, 102);
}

void ExplanationCMP::resized()
{
    vantry.setBounds (getLocalBounds());
    titleLabel.setBounds (71, 14, 330, 24);
    bodyLabel.setBounds (71, 52, 330, 44);
}

//==============================================================================
ExplanationCMP::Vantry::Vantry()
{
    openImage.setImage (OrvoLookAndFeel::loadImage (BinaryData::robot_png, BinaryData::robot_pngSize));
    closedImage.setImage (OrvoLookAndFeel::loadImage (BinaryData::robotblink_png, BinaryData::robotblink_pngSize));
    // Added hidden, since showEyes() decides which of the two is visible.
    addChildComponent (openImage);
    addChildComponent (closedImage);
    showEyes();
}

void ExplanationCMP::Vantry::resized()
{
    for (auto* image : { &openImage, &closedImage })
        OrvoLookAndFeel::positionAbsolute (*image, 21, 204);
}

void ExplanationCMP::Vantry::timerCallback()
{
    eyesClosed = ! eyesClosed;
    showEyes();
}

void ExplanationCMP::Vantry::showEyes()
{
    openImage.setVisible (! eyesClosed);
    closedImage.setVisible (eyesClosed);
    // Sets a new interval after each change, so short blinks alternate with long pauses of random
    // length.
    startTimer (eyesClosed ? blinkMs : juce::Random::getSystemRandom().nextInt (openMsRange));
}
} // namespace OVM
