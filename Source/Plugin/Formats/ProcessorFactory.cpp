/*
 * Builds the processor that a VST2 shell id or VST3 class number selects, with JUCE told the
 * wrapper type for just that construction.
 */
#include "Plugin/Formats/ProcessorFactory.h"

#include "Core/Choices/Choices.h"

namespace OVM
{
int getNumSubPlugins()
{
    return (int) MultipleChoiceOptions<SourceType::Type>::toIndex().size();
}

SmartAudioProcessor* createPluginFilterOfType (juce::AudioProcessor::WrapperType type, int shellId)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    // Id 0 becomes a Voice processor with the second argument true, which marks the shell.
    auto* processor = createPluginFilter (shellId != 0 ? shellId : SourceType::Voice, shellId == 0);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace OVM

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return OVM::createPluginFilterOfType (juce::PluginHostType::getPluginLoadedAs(), OVM::classNumberOfNextComponent);
}
