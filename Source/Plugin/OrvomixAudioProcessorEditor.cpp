/*
 * Builds an instance's window as a content component whose panels all take the same node. The
 * editor itself only paints the background and stretches the content over its bounds, so
 * cleanupContent can drop all panels at once while the empty editor lives on. The content lays its
 * panels out from the outside in.
 */
#include "Plugin/OrvomixAudioProcessorEditor.h"

#include "Editor/ControlsCMP.h"
#include "Editor/FooterCMP.h"
#include "Editor/HeaderCMP.h"
#include "Editor/MeterCMP.h"
#include "Editor/MouseRouter.h"
#include "Editor/OrvoLookAndFeel.h"
#include "Online/AnalyticsCenter.h"
#include "Plugin/OrvomixAudioProcessor.h"

namespace OVM
{
class OrvomixAudioProcessorEditor::Content : public juce::Component
{
public:
    Content (const OrvomixAudioProcessor& processor, const juce::ValueTree& instanceNode)
        : Component (processor.getSourceType().getGUIString()),
          lookAndFeel (InstanceDVTNoFields (instanceNode).getSourceType()),
          footer (instanceNode),
          header (instanceNode),
          inputMeter (instanceNode, CurrentDataDVT::Input),
          outputMeter (instanceNode, CurrentDataDVT::Output),
          controls (instanceNode)
    {
        setLookAndFeel (&lookAndFeel);
        AnalyticsCenter::getInstance()->logAchievementAction (Analytics::AchievementIDs::openeditor);

        for (auto* panel : std::array<Component*, 5> { &header, &footer, &inputMeter, &outputMeter, &controls })
            addAndMakeVisible (panel);
    }

    // A component must not keep a look and feel that is gone, and lookAndFeel is destroyed before
    // the Component base is.
    ~Content() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        constexpr int gap = OrvoLookAndFeel::gap, footerHeight = 41, headerHeight = 58, meterWidth = 10;

        auto area = getLocalBounds().reduced (gap);
        footer.setBounds (area.removeFromBottom (footerHeight));
        header.setBounds (area.removeFromTop (headerHeight));

        area.reduce (0, gap);
        inputMeter.setBounds (area.removeFromLeft (meterWidth));
        outputMeter.setBounds (area.removeFromRight (meterWidth));
        // In the 450 by 339 window this leaves the controls 430 - 4 * gap in width and 240 - 4 *
        // gap in height.
        controls.setBounds (area.reduced (gap, 0));
    }

private:
    // Declared before the panels, so that it is destroyed after them.
    OrvoLookAndFeel lookAndFeel;
    FooterCMP footer;
    HeaderCMP header;
    MeterCMP inputMeter, outputMeter;
    ControlsCMP controls;
    MouseRouter mouseRouter { *this };
};

OrvomixAudioProcessorEditor::OrvomixAudioProcessorEditor (OrvomixAudioProcessor& owner,
                                                          const juce::ValueTree& instanceNode)
    : AudioProcessorEditor (owner), content (std::make_unique<Content> (owner, instanceNode))
{
    addAndMakeVisible (*content);
    setOpaque (true);
    // Calls resized at once, so the content has to exist by now to get its bounds.
    setSize (450, 339);
}

OrvomixAudioProcessorEditor::~OrvomixAudioProcessorEditor() = default;

void OrvomixAudioProcessorEditor::cleanupContent()
{
    content.reset();
}

void OrvomixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColor);
}

void OrvomixAudioProcessorEditor::resized()
{
    // Null after cleanupContent, while the editor itself can still be resized.
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}
} // namespace OVM
