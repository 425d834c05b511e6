// One instance as the host sees it: owns the instance's node and its engine. The host's threads.
// Lock order: engineMutex, then the message lock, then the list of live processors, then the queue of what waits for
// the message thread, then a mirror's mutexes.
#pragma once

#include "Core/Host.h"
#include "Plugin/BypassDelay.h"
#include "Plugin/MessageThreadQueue.h"
#include "Plugin/PlayStateQueue.h"
#include "Plugin/PositionSmoother.h"
#include "Plugin/SmartAudioProcessor.h"
#include "State/InstanceTreeCacher.h"

namespace OVM
{
class Orvo;

class OrvomixAudioProcessor : public SmartAudioProcessor,
                              private juce::Timer,
                              private juce::AsyncUpdater,
                              private juce::MouseListener,
                              private MessageThreadQueue::Worker
{
public:
    /** Needs the message lock, and a node fresh from the registry. */
    OrvomixAudioProcessor (const juce::ValueTree& instanceNode, const Choice<SourceType::Type>&, bool noIdGiven);
    ~OrvomixAudioProcessor() override;

    using SmartAudioProcessor::prepareToPlay;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock, bool fromWrapper) override;
    void releaseResources() override;

    using SmartAudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using SmartAudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // For developers: the state as a file of plain XML.
    void saveStateToFile (const juce::File&);
    void loadStateFromFile (const juce::File&);

    juce::AudioProcessorEditor* createEditor() override;
    void updateTrackProperties (const TrackProperties&) override;

    const Choice<SourceType::Type>& getSourceType() const { return sourceType; }

    const juce::String getName() const override { return getComponentClassName (sourceType.getIndex()); }
    bool hasEditor() const override { return true; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

private:
    using Step = MessageThreadQueue::Step;

    void processPiece (juce::AudioBuffer<float>&, int offset, int numSamples, int64 position, bool standingStill,
                       int wentOnBefore);

    enum class Caller
    {
        hostThread,
        audioThread ///< which never waits for the message thread on the way back from an export
    };

    void startProcessing (bool offline, Caller);
    bool endExport();
    void followCloneRules (bool offline, Caller);
    int64 getClonedFromIDToBe();
    bool isTooShortAnExport() const;
    void copyBackToOrigin();

    // What waits for the message thread.
    void doStep (const Step&) override;
    void forgetStep (const Step&) override;
    bool isExporting() const override;
    void applyRestore (const juce::ValueTree& stored);
    void applyCopyBack();
    void applyHandOver (juce::uint64 place);

    juce::ValueTree getStateToSave();
    std::vector<juce::ValueTree> getWaitingCopiesBack();
    juce::ValueTree getStateToBe (std::span<const Step> waitingSteps, std::optional<juce::uint64> endPlace,
                                  const std::vector<juce::ValueTree>& copiesBack);
    void settleIdentity (juce::ValueTree& stored, const MessageThreadQueue::Steps& waiting);

    void updatePlayState (InstancePlayState::State);
    void processAsyncPlayStateUpdate();
    static void catchUpOnAllPlayStates();
    void hintOfChange();
    void hintOfLearning();

    void timerCallback() override;
    void handleAsyncUpdate() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Changes under the message lock and its own mutex, so that either suffices to read it: a save without the
        message lock reads the render clones' copy-backs that wait. Taken before a processor's queue. */
    static inline std::vector<OrvomixAudioProcessor*> liveProcessors;
    static inline std::mutex liveProcessorsMutex;

    /** The hand-overs and copy-backs of all instances that wait for the message thread, so that a save can tell
        whether it has to wait for them. */
    static inline std::atomic<int> numLessonsWaiting { 0 };

    /** A save found the message thread held, as some hosts do around their calls; its timer frees it again. */
    static inline std::atomic<bool> messageThreadHeld { false };

    const int hostType = Host::current().type;
    const Choice<SourceType::Type> sourceType;
    InstanceDVT instance;

    /** Held, because looking it up by ID would fail for a save that comes while a restore changes the ID. */
    std::shared_ptr<InstanceTreeCacher> cacher;

    PlayStateQueue playStateFifo;

    /** Taken before the registry's list of mirrors and a mirror's mutexes. */
    MessageThreadQueue waiting { *this };

    std::atomic<bool> hintPending { false };

    /** Since the host last asked for the state: then what has been learned since is still to be told. */
    std::atomic<bool> hostTold { false };

    /** For the audio thread, which cannot look at the node. */
    std::atomic<int64> liveClonedFromID { 0 };

    std::mutex engineMutex; ///< guards all below
    std::unique_ptr<Orvo> engine;
    const std::unique_ptr<BypassDelay> bypassDelay = std::make_unique<BypassDelay>();
    juce::AudioBuffer<float> inputCopy;
    PositionSmoother smoother;
    int64 samplesProcessed = 0, samplesSincePrepare = 0;
    bool processingOffline = false;

    /** Some hosts export through a copy of each instance, whose analysis has to go back into the original. */
    bool isRenderClone = false;

    JUCE_DECLARE_NON_COPYABLE (OrvomixAudioProcessor)
};
} // namespace OVM
