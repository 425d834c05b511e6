// "Head Vantry", the one small window of the process that says what the instances are doing. Message thread; the
// tree's notifications also come from holders of the message lock.
#pragma once

#include "Editor/DownloadQuestion.h"
#include "Editor/OrvoLookAndFeel.h"
#include "Editor/StatusHistory.h"
#include "Editor/WindowSystem.h"
#include "Online/VersionChecker.h"

namespace OVM
{
class FloatingHeadWindow : public juce::Component, private juce::Timer
{
public:
    /** The window's whole surface. Its owner registers it as a listener of the tree of all instances. */
    class TheComponent : public juce::Component,
                         public juce::ValueTree::Listener,
                         private juce::Button::Listener,
                         private juce::Timer
    {
    public:
        explicit TheComponent (FloatingHeadWindow&);
        ~TheComponent() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;

        void updateInfoLabel();
        void updateVersionButton();

    private:
        void playStateChanged (const juce::ValueTree& instanceNode);
        void lastAudibleUpdateChanged (const juce::ValueTree& effectNode);
        void addLabel (juce::Label&, const juce::Font&, juce::Colour, juce::Justification);

        void buttonClicked (juce::Button*) override;
        void timerCallback() override { updateInfoLabel(); }

        FloatingHeadWindow& window;
        OrvoLookAndFeel lookAndFeel { SourceType::Master };
        StatusHistory history;
        int64 closedAt = 0;
        juce::Colour frameColour = OrvoLookAndFeel::TextColor;

        juce::DrawableImage robotHead;
        juce::TextButton helpButton, closeButton, updateButton; ///< unnamed, see the constructor
        juce::Label infoLabel, titleLabel { {}, "ORVOMIX - STATUS" }, versionLabel;
        VersionChecker::Client versionClient;
        DownloadQuestion downloadQuestion;
    };

    FloatingHeadWindow();

    /** Does nothing when the window is there already, or when there is no screen. */
    void putOnDesktop();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    TheComponent content { *this };

private:
    void timerCallback() override;

    juce::ComponentDragger dragger;
    juce::SharedResourcePointer<WindowSystem> windowSystem;
};
} // namespace OVM
