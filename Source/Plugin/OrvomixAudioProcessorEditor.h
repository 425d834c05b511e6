// An instance's editor: a view of its node, of fixed size. Message thread, or a holder of its lock.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class OrvomixAudioProcessor;

class OrvomixAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    OrvomixAudioProcessorEditor (OrvomixAudioProcessor&, const juce::ValueTree& instanceNode);
    ~OrvomixAudioProcessorEditor() override;

    /** For a host that destroys the processor first: no panel may outlive the instance that it listens to. */
    void cleanupContent();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class Content;
    std::unique_ptr<Content> content;
};
} // namespace OVM
