// One instance as the host sees it: owns the instance's node and its engine. The host's threads.
// Lock order: engineMutex, then the message lock, then a mirror's pauser.
#pragma once

#include "Core/Host.h"
#include "Plugin/BypassDelay.h"
#include "Plugin/PlayStateQueue.h"
#include "Plugin/SmartAudioProcessor.h"
#include "State/InstanceTreeCacher.h"

#include <deque>

namespace OVM
{
class Orvo;

class OrvomixAudioProcessor : public SmartAudioProcessor,
                              private juce::Timer,
                              private juce::AsyncUpdater,
                              private juce::MouseListener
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
    int64 getSmoothedPosition (int numSamples);
    void processPiece (juce::AudioBuffer<float>&, int offset, int numSamples, int64 position);

    enum class Caller
    {
        hostThread,
        audioThread ///< which never waits for the message thread on the way back from an export
    };

    void startProcessing (bool offline, Caller);
    void doMessageThreadWork();
    void handOverExport();
    void followCloneRules (bool offline, Caller);
    bool isTooShortAnExport() const;
    void copyBackToOrigin();
    void applyCopyBack();

    juce::ValueTree getStateToSave();
    void settleIdentity (juce::ValueTree& stored);

    void updatePlayState (InstancePlayState::State);
    void processAsyncPlayStateUpdate();
    static void catchUpOnAllPlayStates();
    void hintFromMessageThread();

    void timerCallback() override;
    void handleAsyncUpdate() override;
    void mouseDown (const juce::MouseEvent&) override { hintHostDirty(); }

    static inline std::vector<OrvomixAudioProcessor*> liveProcessors; ///< guarded by the message lock

    const int hostType = Host::current().type;
    const Choice<SourceType::Type> sourceType;
    InstanceDVT instance;

    /** Held, because looking it up by ID would fail for a save that comes while a restore changes the ID. */
    std::shared_ptr<InstanceTreeCacher> cacher;

    PlayStateQueue playStateFifo;

    /** What waits for the message lock. A restore's node carries the identity that it gives the instance, settled as
        it came. The release of a render clone and the real-time preparation of a copy wait behind the restores before
        them. */
    struct PendingRestore
    {
        enum class Kind
        {
            restore,
            detach,  ///< from the instance that it was copied from
            copyBack ///< of a render clone's state into its origin
        };

        Kind kind = Kind::restore;
        juce::ValueTree stored;
        juce::uint64 place = 0; ///< in the order of all that is queued
    };

    void queue (PendingRestore);

    /** Restores that wait for the message lock, oldest first. A host may hold a lock of its own around a restore while
        its message thread, which is then ours too, waits for that lock: so a restore never waits for long. Each node
        carries the identity that it gives the instance, settled as it came; each is applied under the message lock,
        and stays here until the mirror has it, so that a save in between finds it.
        Taken before the registry's list of mirrors and a mirror's mutexes. */
    std::mutex pendingRestoresMutex;
    std::deque<PendingRestore> pendingRestores;

    std::atomic<bool> hintPending { false };

    /** An export has ended, and its analysis waits for the message thread. */
    std::atomic<bool> exportHandOverOwed { false };
    std::atomic<juce::uint64> handOverBefore { 0 }, numQueued { 0 }; ///< the places of the queue below

    /** For the audio thread, which cannot look at the node. */
    std::atomic<int64> liveClonedFromID { 0 };

    std::mutex engineMutex; ///< guards all below
    std::unique_ptr<Orvo> engine;
    const std::unique_ptr<BypassDelay> bypassDelay = std::make_unique<BypassDelay>();
    juce::AudioBuffer<float> inputCopy;
    int64 lastHostPosition = 0, samplesProcessed = 0, samplesSincePrepare = 0;
    int64 lastReportedPosition = -1;
    bool hostTellsOfPlay = false, standingStill = false, mayStandStill = false;
    int lastNumSamples = 0;
    bool processingOffline = false;

    /** Some hosts export through a copy of each instance, whose analysis has to go back into the original. */
    bool isRenderClone = false;

    JUCE_DECLARE_NON_COPYABLE (OrvomixAudioProcessor)
};
} // namespace OVM
