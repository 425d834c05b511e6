/*
 * Shows the source type of the instance's current ChannelInfo node, and takes the icon and font
 * from the inherited look at layout, when a parent exists.
 */
#include "Editor/HeaderCMP.h"

#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
HeaderCMP::HeaderCMP (const juce::ValueTree& instanceNode) : instance (instanceNode)
{
    instance.setOnChildAdded ([this] { updateChannelInfoTree(); }, DVT::Instance::ChannelInfo);
    updateChannelInfoTree();

    addAndMakeVisible (icon);
    titleLabel.setColour (juce::Label::textColourId, OrvoLookAndFeel::TextColor);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
}

void HeaderCMP::paint (juce::Graphics& g)
{
    g.fillAll (OrvoLookAndFeel::BackgroundColorSecondary);
}

void HeaderCMP::resized()
{
    if (const auto* look = OrvoLookAndFeel::of (*this))
    {
        icon.setImage (look->iconImage);
        titleLabel.setFont (look->titleFont);
    }

    OrvoLookAndFeel::positionAbsolute (icon, 126, 24);
    titleLabel.setBounds (getLocalBounds());
}

void HeaderCMP::updateChannelInfoTree()
{
    // Runs again when a ChannelInfo child is added, since the old wrapper would go on watching the
    // replaced node. The callback belongs to the wrapper, so it has to be set anew each time.
    channelInfo = std::make_unique<ChannelInfoDVT> (instance.getChannelInfo());
    channelInfo->setOnPropertyChanged ([this] { updateSourceType(); }, DVT::ChannelInfo::Type);
    updateSourceType();
}

void HeaderCMP::updateSourceType()
{
    titleLabel.setText (channelInfo->type.get().getGUIString().toUpperCase(), juce::dontSendNotification);
}
} // namespace OVM
