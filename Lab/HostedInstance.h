// One instance of the built plug-in, as a host sees it.
//
// What is not marked "any thread" is for the message thread. While another thread is inside a call, the message loop
// must run: with an editor open, and always on Windows, it is the plug-in's too. As in every host, `process` must not
// overlap `prepare`, `release` or `setActive` of the same instance, nor `save` another `save` or `restore`.
#pragma once

#include "Lab/Audio.h"

namespace OVM::Lab
{
class EditorWindow;

struct Setup
{
    double sampleRate = 48000;
    int blockSize = 512; ///< as announced; `process` takes any
    int numChannels = 2;
    bool offline = false;
};

class HostedInstance : private juce::AudioPlayHead
{
public:
    ~HostedInstance() override;

    /** Releases the instance if it is active, sets it up and activates it. */
    void prepare (const Setup&);
    void release();

    /** Activates or deactivates a prepared instance and does nothing else, even when it is so already. Any thread. */
    virtual void setActive (bool) = 0;

    /** Tells the plug-in that the next blocks are offline, without preparing it, as some hosts export. Any thread. */
    void flagBlocksOffline (bool offline) { plugin->setNonRealtime (offline); }

    /** Processes the block in place. `position` is that of its first input sample on the timeline. Any thread. */
    void process (Audio& block, int64 position, bool playing = true);

    /** What a host stores in its project. Any thread. */
    virtual juce::MemoryBlock save() = 0;

    /** Takes what `save` gave, or in both formats the plug-in's own bytes, such as XML text. Any thread. */
    virtual void restore (const juce::MemoryBlock&) = 0;

    /** Saves and unpacks the instance node; invalid when the state is no such thing. Any thread. */
    juce::ValueTree readState();

    /** Restores an instance node. Any thread. */
    void writeState (const juce::ValueTree&);

    /** Opens the editor in a window, or gives the one that is open. Throws an Error when there is no display. */
    EditorWindow& openEditor (juce::Point<int> topLeft = {});
    void closeEditor();

    int getLatency() const { return plugin->getLatencySamples(); }
    juce::AudioPluginInstance& getPlugin() { return *plugin; }

    /** How often the plug-in has told the host that the project has changed. Any thread. */
    std::atomic<int> parameterHints { 0 }; ///< by moving its parameter
    std::atomic<int> dirtyHints { 0 };     ///< directly, which only VST3 can

protected:
    explicit HostedInstance (std::unique_ptr<juce::AudioPluginInstance>);

    /** The bytes that the format puts before the plug-in's own in a saved state. */
    virtual int getStateHeaderSize() const = 0;

private:
    /** Not a base class, because the plug-in may still call it while the instance is being destroyed. */
    struct HintCounter : juce::AudioProcessorListener
    {
        explicit HintCounter (HostedInstance& instance) : owner (instance) {}

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;

        HostedInstance& owner;
    };

    juce::Optional<PositionInfo> getPosition() const override { return transport; }

    HintCounter hintCounter { *this };
    PositionInfo transport;
    juce::MidiBuffer noMidi;
    bool prepared = false;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<EditorWindow> window;
};
} // namespace OVM::Lab
