/*
 * Drives one plug-in through the framework's hosting classes and serves as its play head, so the
 * position given to process is what the plug-in reads when it asks for one. An instance is
 * prepared, fed block by block and released. State travels as bytes through save and restore, and
 * readState and writeState convert between these and a ValueTree.
 */
#include "Lab/HostedInstance.h"

#include "Lab/EditorWindow.h"
#include "Lab/Error.h"

namespace OVM::Lab
{
HostedInstance::HostedInstance (std::unique_ptr<juce::AudioPluginInstance> pluginToHost)
    : plugin (std::move (pluginToHost))
{
    plugin->setPlayHead (this);
    plugin->addListener (&hintCounter);
}

HostedInstance::~HostedInstance()
{
    closeEditor();
    release();
    plugin.reset(); // until here it may call us from its own message thread
}

void HostedInstance::prepare (const Setup& setup)
{
    // The layout is set on a released plug-in. The flag is set only at the end, so after a refused
    // layout release has nothing to undo.
    release();

    const auto channels = juce::AudioChannelSet::canonicalChannelSet (setup.numChannels);

    if (! plugin->setBusesLayout ({ { channels }, { channels } }))
        throw Error ("The plug-in refuses " + juce::String (setup.numChannels) + " channels");

    // Told before prepareToPlay, so that the plug-in is set up in the mode it will run in.
    plugin->setNonRealtime (setup.offline);
    plugin->prepareToPlay (setup.sampleRate, setup.blockSize);
    prepared = true;
}

void HostedInstance::release()
{
    if (std::exchange (prepared, false))
        plugin->releaseResources();
}

void HostedInstance::process (Audio& block, int64 position, bool playing)
{
    transport.setTimeInSamples (position);
    transport.setIsPlaying (playing);
    plugin->processBlock (block, noMidi);
}

juce::ValueTree HostedInstance::readState()
{
    // The plug-in's own bytes are gzipped XML behind the format's header, and the decompressor has
    // to start right after that header.
    juce::MemoryInputStream saved (save());
    saved.skipNextBytes (getStateHeaderSize());
    return juce::ValueTree::fromXml (juce::GZIPDecompressorInputStream (saved).readString());
}

void HostedInstance::writeState (const juce::ValueTree& instanceNode)
{
    // Goes in as plain XML, without the packing and the header that readState expects from save.
    const auto text = instanceNode.toXmlString();
    restore ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

EditorWindow& HostedInstance::openEditor (juce::Point<int> topLeft)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        throw Error ("There is no display to show the editors on");

    if (window == nullptr)
        window = std::make_unique<EditorWindow> (*plugin, topLeft);

    return *window;
}

void HostedInstance::closeEditor()
{
    window.reset();
}

void HostedInstance::HintCounter::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (index == 0) // the VST3 wrapper adds a bypass parameter after it
        ++owner.parameterHints;
}

void HostedInstance::HintCounter::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.nonParameterStateChanged)
        ++owner.dirtyHints;
}
} // namespace OVM::Lab
