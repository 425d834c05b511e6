// The top of the editor: the source type's icon and name. Message thread, or a holder of its lock.
#pragma once

#include "State/ChannelInfoDVT.h"
#include "State/InstanceDVT.h"

namespace OVM
{
class HeaderCMP : public juce::Component
{
public:
    explicit HeaderCMP (const juce::ValueTree& instanceNode);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateChannelInfoTree();
    void updateSourceType();

    InstanceDVTNoFields instance;
    std::unique_ptr<ChannelInfoDVT> channelInfo;
    juce::Label titleLabel;
    juce::DrawableImage icon;
};
} // namespace OVM
