#include "Plugin/OrvomixAudioProcessor.h"

#include "Core/Clock.h"
#include "Core/Logger.h"
#include "Core/MessageLock.h"
#include "Core/TimedMessageLock.h"
#include "Engine/Orvo.h"
#include "Online/AnalyticsCenter.h"
#include "Plugin/OrvomixAudioProcessorEditor.h"
#include "Plugin/StateBlob.h"
#include "State/AnalysisModuleDVTWriter.h"
#include "State/ChannelInfoDVT.h"
#include "State/GlobalData.h"

namespace OVM
{
namespace
{
    using Kind = MessageThreadQueue::Step::Kind;

    /** What a save at once after an export has to wait for, so as to hold what the export taught. */
    bool teaches (const MessageThreadQueue::Step& step)
    {
        return step.kind == Kind::handOver || step.kind == Kind::copyBack;
    }

    constexpr int playStateIntervalMs = 66;
    constexpr int announcedBlocksInInputCopy = 4;
    constexpr double shortestExportInLookAheads = 1.5;

    /** One sample beyond this, or one that is not a number, would stay in the filters and limiters for good. */
    constexpr float largestSample = 1.0e6f;

    float silenceIfBroken (float sample)
    {
        return std::abs (sample) <= largestSample ? sample : 0.0f;
    }

    int getInputCopySamples (int announcedBlockSize)
    {
        return announcedBlocksInInputCopy
               * std::clamp (announcedBlockSize, 1, Orvo::maxBlockSamples / announcedBlocksInInputCopy);
    }
} // namespace

SmartAudioProcessor* createPluginFilter (int sourceTypeIndex, bool noIdGiven)
{
    const MessageLock lock;
    return new OrvomixAudioProcessor (GlobalData::get()->createNewInstance(),
                                      Choice<SourceType::Type>::fromIndex (sourceTypeIndex), noIdGiven);
}

OrvomixAudioProcessor::OrvomixAudioProcessor (const juce::ValueTree& instanceNode, const Choice<SourceType::Type>& type,
                                              bool loadedWithoutShellId)
    : SmartAudioProcessor (BusesProperties()
                               .withInput ("Input", juce::AudioChannelSet::stereo())
                               .withOutput ("Output", juce::AudioChannelSet::stereo()),
                           loadedWithoutShellId),
      sourceType (type),
      instance (instanceNode),
      cacher (GlobalData::get()->findInstanceTreeCacher (instance.id))
{
    ChannelInfoDVT (instance.getChannelInfo()).type = sourceType;
    engine = std::make_unique<Orvo> (instanceNode);
    setLatencySamples ((int) engine->getLatency());

    auto* analytics = AnalyticsCenter::getInstance();
    analytics->logInstantiation (sourceType);
    analytics->logAchievementAction (Analytics::AchievementIDs::instantiation);

    instance.setOnPropertyChangedRecursive ([this] { hintOfLearning(); }, DVT::AudioEffect::LastAudibleUpdate);
    liveClonedFromID = instance.getClonedFromID();
    instance.setOnPropertyChanged ([this] { liveClonedFromID = instance.getClonedFromID(); },
                                   DVT::Instance::ClonedFromID);

    startTimer (playStateIntervalMs);
    const std::scoped_lock lock (liveProcessorsMutex);
    liveProcessors.push_back (this);
}

OrvomixAudioProcessor::~OrvomixAudioProcessor()
{
    const MessageLock lock;
    stopTimer();

    // A render clone that the host destroys at once still leaves its export with its origin.
    waiting.doAll();
    waiting.cancel();

    // What an export that was running has still to hand over goes with the instance.
    numLessonsWaiting -= waiting.withWaitingSteps ([] (const MessageThreadQueue::Steps& steps)
                                                   { return (int) std::ranges::count_if (steps, teaches); });

    {
        const std::scoped_lock listLock (liveProcessorsMutex);
        std::erase (liveProcessors, this);
    }

    if (auto* editor = dynamic_cast<OrvomixAudioProcessorEditor*> (getActiveEditor()))
    {
        editor->removeMouseListener (this);
        editor->cleanupContent();
    }

    GlobalData::get()->removeInstance (instance.getRawTree());
    cacher.reset();
    engine.reset();
    cancelPendingUpdate();
}

bool OrvomixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
           && layout.getMainInputChannelSet() == output;
}

juce::AudioProcessorEditor* OrvomixAudioProcessor::createEditor()
{
    auto* editor = new OrvomixAudioProcessorEditor (*this, instance.getRawTree());
    editor->addMouseListener (this, true);
    return editor;
}

void OrvomixAudioProcessor::updateTrackProperties (const TrackProperties& properties)
{
    Logger::log ("Trackname: " + properties.name);
}

void OrvomixAudioProcessor::hintOfChange()
{
    hostTold = true;
    hintHostDirty();
}

void OrvomixAudioProcessor::mouseDown (const juce::MouseEvent&)
{
    userHasClickedInEditor = true;
    hintOfChange();
}

/** The host needs to hear only once that the project has changed, and some make each hint a step that the user can
    undo. So what is learned is told only where the host has heard of no change since it last asked for the state.
    An optimizer that holds the message lock must not call the host, which may want its message thread to answer. */
void OrvomixAudioProcessor::hintOfLearning()
{
    if (hostTold.exchange (true))
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        hintHostDirty();
    }
    else
    {
        hintPending = true;
        triggerAsyncUpdate();
    }
}

void OrvomixAudioProcessor::timerCallback()
{
    messageThreadHeld = false;

    // What the audio thread has left: it cannot post a message.
    if (waiting.isQuickStepWaiting())
        waiting.doAll();

    processAsyncPlayStateUpdate();
}

void OrvomixAudioProcessor::handleAsyncUpdate()
{
    if (hintPending.exchange (false))
        hintHostDirty();
}

//==============================================================================
void OrvomixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const std::scoped_lock lock (engineMutex);

    // Some hosts tell of an export only in the blocks themselves, which then begin and end it.
    if (const auto offline = isNonRealtime(); offline != processingOffline)
        startProcessing (offline, Caller::audioThread);

    samplesProcessed += numSamples;
    samplesSincePrepare += numSamples;
    playStateFifo.push (processingOffline ? InstancePlayState::ProcessNonRealTime : InstancePlayState::ProcessRealTime);

    const auto transport = getPlayHead() != nullptr ? getPlayHead()->getPosition() : juce::nullopt;
    jassert (transport.hasValue());
    const auto [position, standingStill, wentOnBefore] = smoother.place (transport, numSamples, processingOffline);

    const auto capacity = inputCopy.getNumSamples() > 0 ? inputCopy.getNumSamples() : Orvo::maxBlockSamples;
    const auto pieceSamples = OrvoDefines::getPieceSamples (numSamples, capacity);
    bypassDelay->listen (buffer);

    for (int offset = 0; offset < numSamples; offset += pieceSamples)
        processPiece (buffer, offset, std::min (pieceSamples, numSamples - offset), position + offset, standingStill,
                      offset == 0 ? wentOnBefore : 0);
}

void OrvomixAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const std::scoped_lock lock (engineMutex);
    bypassDelay->process (buffer, getLatencySamples());
}

void OrvomixAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int offset, int numSamples, int64 position,
                                          bool standingStill, int wentOnBefore)
{
    const auto numChannels = std::min (buffer.getNumChannels(), OrvoDefines::maxChannels);

    OrvoDefines::IOData io { .timeStamp = Clock::now(),
                             .position = position,
                             .numSamples = numSamples,
                             .numInputChannels =
                                 std::min ({ numChannels, inputCopy.getNumChannels(), getTotalNumInputChannels() }),
                             .numOutputChannels = std::min (numChannels, getTotalNumOutputChannels()),
                             .standingStill = standingStill,
                             .wentOnBefore = wentOnBefore };

    for (int channel = 0; channel < io.numInputChannels; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel, offset);
        io.in[(size_t) channel] = inputCopy.getWritePointer (channel);
        std::transform (samples, samples + numSamples, io.in[(size_t) channel], silenceIfBroken);
    }

    for (int channel = 0; channel < io.numOutputChannels; ++channel)
    {
        if (channel >= io.numInputChannels)
            buffer.clear (channel, offset, numSamples);

        io.out[(size_t) channel] = buffer.getWritePointer (channel, offset);
    }

    engine->process (io);
}

//==============================================================================
void OrvomixAudioProcessor::prepareToPlay (double sampleRate, int blockSize, bool fromWrapper)
{
    {
        const std::scoped_lock lock (engineMutex);
        inputCopy.setSize (getTotalNumInputChannels(), getInputCopySamples (blockSize));
        bypassDelay->clear();
        samplesSincePrepare = 0;

        if (fromWrapper)
            startProcessing (isNonRealtime(), Caller::hostThread);

        if (sampleRate != 0.0)
            engine->setSampleRate ((int) sampleRate);
    }

    // Outside the lock, because the host may answer by calling us. Some hosts pay no heed to changes while they load
    // a project, which begins with a preparation, so what is learned after it is still told.
    if (fromWrapper)
        hintHostDirty();
}

void OrvomixAudioProcessor::startProcessing (bool offline, Caller caller)
{
    const auto hostRendersClones = hostType == Host::tavellSondrix || hostType == Host::tavellBrindlowPro;

    if (hostRendersClones)
        followCloneRules (offline, caller);

    processingOffline = offline;
    const auto exportEnded = ! offline && endExport();

    if (! hostRendersClones || offline == isRenderClone)
        updatePlayState (InstancePlayState::Prepare);

    if (offline)
    {
        // Also on the audio thread, where blocks that say so begin an export: it is not real time, and an export that
        // went ahead on the curves from before it would change on its way.
        const TimedMessageLock lock (MessageThreadQueue::patienceBeforeExport);

        // What an export before has analysed comes first.
        if (lock.lockWasGained())
            waiting.doAll();

        engine->beginExport (lock.lockWasGained());
    }
    else if (exportEnded && caller == Caller::hostThread)
    {
        // Some hosts come back from an export on their audio threads, and stall until we return. A save meanwhile
        // gives what the export has taught all the same.
        waiting.doHereOrSoon();
    }

    // Nor does the audio thread wait on the way back to real time: it leaves the export's analysis to the timer.
}

/** The export's analysis waits, under its place among the other waiting work, for the message thread. */
bool OrvomixAudioProcessor::endExport()
{
    auto ended = false;
    waiting.addQuickly (Kind::handOver,
                        [&] (juce::uint64 place)
                        {
                            ended = engine->endExport (place);

                            // Counted before it is marked: the play states that follow it wait for it.
                            if (ended)
                            {
                                ++numLessonsWaiting;
                                playStateFifo.markExportEnd();
                            }

                            return ended;
                        });
    return ended;
}

/** A copy that is prepared offline renders for its origin, and one that plays in real time becomes an instance of its
    own. A clone is made by a restore, which may still be waiting for the message thread: the identity that the waiting
    restores will leave decides then, and the detaching waits behind them.
*/
void OrvomixAudioProcessor::followCloneRules (bool offline, Caller caller)
{
    // A render clone that the host has not yet released has its export still to copy back to its origin.
    if (! offline && isRenderClone)
        return;

    std::optional<TimedMessageLock> lock;

    if (caller == Caller::hostThread)
        lock.emplace (MessageThreadQueue::patience);

    if (lock.has_value() && lock->lockWasGained())
    {
        waiting.doAll();

        if (instance.getClonedFromID() == 0)
            return;

        if (offline)
            isRenderClone = true;
        else
            GlobalData::get()->detachInstanceFromClone (instance.getRawTree());

        return;
    }

    if ((caller == Caller::hostThread ? getClonedFromIDToBe() : liveClonedFromID.load()) == 0)
        return;

    if (offline)
    {
        isRenderClone = true;
        return;
    }

    waiting.addQuickly (Kind::detach, [] (juce::uint64) { return true; });

    if (caller == Caller::hostThread)
        waiting.doSoon();
}

/** As the waiting restores and detaches will leave it. */
int64 OrvomixAudioProcessor::getClonedFromIDToBe()
{
    return waiting.withWaitingSteps (
        [this] (const MessageThreadQueue::Steps& steps)
        {
            auto clonedFromID = liveClonedFromID.load();

            for (const auto& step : steps)
            {
                if (step.kind == Kind::detach)
                    clonedFromID = 0;

                if (step.kind == Kind::restore && step.stored.isValid())
                    clonedFromID = InstanceDVT (step.stored).getClonedFromID();
            }

            return clonedFromID;
        });
}

void OrvomixAudioProcessor::releaseResources()
{
    const std::scoped_lock lock (engineMutex);
    const auto tooShort = hostType == Host::tavellBrindlowPro && isTooShortAnExport();

    if (std::exchange (isRenderClone, false) && ! tooShort && samplesSincePrepare > 0)
        copyBackToOrigin();

    if (! tooShort)
        return updatePlayState (InstancePlayState::Release);

    Logger::log ("Playstate::Release ignored because too few samples processed");
    updatePlayState (InstancePlayState::ReleaseTooShortNonRealTimeBrindlowClone);
}

bool OrvomixAudioProcessor::isTooShortAnExport() const
{
    return playStateFifo.getNewest() == InstancePlayState::ProcessNonRealTime
           && shortestExportInLookAheads * OrvoDefines::getTrackLatencyInSamplesFromPrefs() > (double) samplesProcessed;
}

/** The export's analysis is set aside at once, and goes with the clone's state to the origin once the message thread
    is had: soon, or from the queue's async update, before whatever the host does with the clone next. */
void OrvomixAudioProcessor::copyBackToOrigin()
{
    endExport();
    ++numLessonsWaiting;
    waiting.add (Kind::copyBack);
    waiting.doWithin (MessageThreadQueue::patience);
}

//==============================================================================
void OrvomixAudioProcessor::doStep (const Step& step)
{
    switch (step.kind)
    {
        case Kind::restore: return applyRestore (step.stored);
        case Kind::detach: return GlobalData::get()->detachInstanceFromClone (instance.getRawTree());
        case Kind::copyBack: applyCopyBack(); break;
        case Kind::handOver: applyHandOver (step.place); break;
    }

    // Once all that the exports have taught is in the tree, the status window hears what the instances did since.
    if (teaches (step) && --numLessonsWaiting == 0)
        catchUpOnAllPlayStates();
}

/** The curves of the instances that listen to the voices follow at once: a save that finds nothing waiting holds what
    the export taught them too. */
void OrvomixAudioProcessor::applyHandOver (juce::uint64 place)
{
    catchUpOnAllPlayStates();
    engine->handOverExport (place);

    for (auto* processor : liveProcessors)
        processor->engine->finishPendingUpdates();
}

void OrvomixAudioProcessor::forgetStep (const Step& step)
{
    if (step.kind == Kind::handOver)
        engine->dropExport (step.place);

    // Now that the mirror has it.
    if (const auto registry = GlobalData::getIfExists();
        registry != nullptr && step.kind == Kind::restore && step.stored.isValid())
        registry->releaseIdentity (*cacher, InstanceDVT (step.stored).getID());
}

bool OrvomixAudioProcessor::isExporting() const
{
    return engine->isExporting();
}

void OrvomixAudioProcessor::applyRestore (const juce::ValueTree& stored)
{
    if (stored.isValid())
    {
        // A copy, because the restore takes the children out of what it is given, which a save may be reading.
        const InstanceTreeCacher::ScopedPauser pauser (instance.id);
        instance.restoreSettled (stored.createCopy());
    }
    else
    {
        instance.restore (stored, false); // which tells of the damage, and changes nothing
    }

    // The restore brings the stored play state; the instance is in the one queued last, Initial or a later one.
    updatePlayState (playStateFifo.getNewest());
}

/** The clone's ended exports are in its node by now: their hand-overs came before. */
void OrvomixAudioProcessor::applyCopyBack()
{
    catchUpOnAllPlayStates();

    const auto origins = GlobalData::get()->getInstancesWithID (instance.clonedFromID);
    jassert (! origins.empty());

    if (origins.empty())
        return;

    InstanceDVT origin (origins.front());
    const InstanceTreeCacher::ScopedPauser pauser (origin.id);
    origin.restore (instance.getRawTree().createCopy(), true);
}

void OrvomixAudioProcessor::updatePlayState (InstancePlayState::State state)
{
    playStateFifo.push (state);

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        processAsyncPlayStateUpdate();
}

void OrvomixAudioProcessor::processAsyncPlayStateUpdate()
{
    const MessageLock lock;

    // Until all that the exports of all instances have taught is in the tree, what follows an export's end waits: the
    // status window would hear that an instance plays in real time again, and take what the export teaches for no part
    // of it.
    for (const auto& entry : playStateFifo.pop (numLessonsWaiting))
        instance.updatePlayState (entry);
}

/** Comes before an export's analysis is handed over. An export can be over before the timers have reported its start.
    The status window would then hear of the updates first and of the export afterwards, and call it successful.
*/
void OrvomixAudioProcessor::catchUpOnAllPlayStates()
{
    const MessageLock lock;

    for (auto* processor : liveProcessors)
        processor->processAsyncPlayStateUpdate();
}

//==============================================================================
void OrvomixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlob::append (getStateToSave(), destData);

    if (hostType != Host::tavellSondrix)
        hintHostDirty();
}

/** What the host has given and done last, also where it waits for the message thread: a waiting restore as it will
    make the node, with the identity that was settled for it, and the analysis of exports that has not yet reached the
    node, as it will be written. So a save at once after an export holds what the export has taught; with the message
    lock, also the curves that follow from it.
*/
juce::ValueTree OrvomixAudioProcessor::getStateToSave()
{
    // Where the host holds the message thread, the other instances' saves do not wait for it too, until it is free;
    // and none waits for it as the process ends.
    if (numLessonsWaiting > 0 && ! messageThreadHeld && ! processEnds)
    {
        if (const TimedMessageLock lock (MessageThreadQueue::patienceBeforeSave); lock.lockWasGained())
            for (auto* processor : std::vector (liveProcessors))
                processor->waiting.doAll();
        else
            messageThreadHeld = true;
    }

    // What has been learned so far is in the state that the host gets, also where the waiting work above has just
    // taught it, and the host takes the change at its state request as part of its save: what is learned from now
    // on is still to be told.
    hostTold = false;
    hintPending = false;

    // What is still to be copied back, read before this instance's own waiting work: a copy-back that is done
    // meanwhile is in this instance's mirror by then.
    const auto copiesBack = numLessonsWaiting > 0 ? getWaitingCopiesBack() : std::vector<juce::ValueTree>();

    return waiting.withWaitingSteps ([&] (const MessageThreadQueue::Steps& steps)
                                     { return getStateToBe (steps, {}, copiesBack); });
}

/** Without the message lock, the states that the render clones' waiting copy-backs will give their origins. */
std::vector<juce::ValueTree> OrvomixAudioProcessor::getWaitingCopiesBack()
{
    std::vector<juce::ValueTree> copies;
    const std::scoped_lock lock (liveProcessorsMutex);

    for (auto* processor : liveProcessors)
    {
        if (processor == this)
            continue;

        auto copy = processor->waiting.withWaitingSteps (
            [processor] (const MessageThreadQueue::Steps& steps)
            {
                // The newest, which carries what the ones before it carry.
                const auto isCopyBack = [] (const Step& step) { return step.kind == Kind::copyBack; };
                const auto newest = std::find_if (steps.rbegin(), steps.rend(), isCopyBack);

                if (newest == steps.rend())
                    return juce::ValueTree();

                return processor->getStateToBe (std::span (steps.begin(), std::prev (newest.base())), newest->place,
                                                {});
            });

        if (copy.isValid())
            copies.push_back (std::move (copy));
    }

    return copies;
}

/** The node as the steps will leave it, up to the end place if one is given; with what the copies that the render
    clones of this instance will copy back bring into it. */
juce::ValueTree OrvomixAudioProcessor::getStateToBe (std::span<const Step> steps, std::optional<juce::uint64> endPlace,
                                                     const std::vector<juce::ValueTree>& copiesBack)
{
    const auto isRestore = [] (const Step& step) { return step.kind == Kind::restore && step.stored.isValid(); };
    const auto newest = std::find_if (steps.rbegin(), steps.rend(), isRestore);
    const auto after = std::span (newest.base(), steps.end());

    auto state = cacher->getCopyOfCache();

    if (newest != steps.rend())
    {
        auto restored = newest->stored.createCopy();

        if (! restored.getChildWithName (DVT::Instance::ChannelInfo).isValid())
            restored.addChild (state.getChildWithName (DVT::Instance::ChannelInfo).createCopy(), 0, nullptr);

        state = restored;
    }

    if (std::ranges::any_of (after, [] (const Step& step) { return step.kind == Kind::detach; }))
        InstanceDVT (state).clonedFromID = 0;

    // As applyCopyBack() will make it, keeping this instance's identity.
    for (const auto& copy : copiesBack)
        if (InstanceDVT (copy).getClonedFromID() == InstanceDVT (state).getID())
            InstanceDVTNoFields (state).restore (copy.createCopy(), true);

    // A restore replaces what the exports before it have analysed.
    const auto firstExport = newest != steps.rend() ? newest->place + 1 : 0;

    for (const auto& [type, blocks] : engine->copyUnwritten (firstExport, endPlace))
        AnalysisModuleDVTWriter::addToCopy (state, type, blocks);

    return state;
}

void OrvomixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    waiting.add (Kind::restore, InstanceDVT::parse (StateBlob::decode (data, (size_t) std::max (sizeInBytes, 0))),
                 [this] (juce::ValueTree& stored, const MessageThreadQueue::Steps& steps)
                 {
                     if (stored.isValid())
                         settleIdentity (stored, steps);
                 });

    // Now, so that it comes before whatever the host does next, also when the restore has to wait.
    playStateFifo.push (InstancePlayState::Initial);
    waiting.doWithin (MessageThreadQueue::patience);
}

/** Settled once, as the restore comes, and applied as it stands: a save in between gives it, so it must not depend on
    what other instances do before the restore is applied. */
void OrvomixAudioProcessor::settleIdentity (juce::ValueTree& stored, const MessageThreadQueue::Steps& steps)
{
    // The instance has the ID that the restores before this one leave.
    auto liveID = cacher->getInstanceID();

    for (const auto& step : steps)
        if (step.kind == Kind::restore && step.stored.isValid())
            liveID = InstanceDVT (step.stored).getID();

    // There is a registry as long as this instance is in it.
    const auto registry = GlobalData::getIfExists();
    jassert (registry != nullptr);

    if (registry != nullptr)
        InstanceDVT::setIdentity (stored,
                                  registry->reserveIdentity (*cacher, liveID, InstanceDVT::getIdentity (stored)));
}

void OrvomixAudioProcessor::saveStateToFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    getStateInformation (blob);
    file.replaceWithText (StateBlob::decode (blob.getData(), blob.getSize()), false, false, nullptr);
}

void OrvomixAudioProcessor::loadStateFromFile (const juce::File& file)
{
    juce::MemoryBlock blob;
    file.loadFileAsData (blob);
    setStateInformation (blob.getData(), (int) blob.getSize());
}
} // namespace OVM
