#include "Plugin/OrvomixAudioProcessor.h"

#include "Core/Clock.h"
#include "Core/Logger.h"
#include "Core/MessageLock.h"
#include "Core/TimedMessageLock.h"
#include "Engine/Orvo.h"
#include "Online/AnalyticsCenter.h"
#include "Plugin/OrvomixAudioProcessorEditor.h"
#include "Plugin/StateBlob.h"
#include "State/ChannelInfoDVT.h"
#include "State/GlobalData.h"

namespace OVM
{
namespace
{
    constexpr int playStateIntervalMs = 66;
    constexpr int announcedBlocksInInputCopy = 4;
    constexpr int longestJitterInBlocks = 2;
    constexpr double shortestExportInLookAheads = 1.5;

    /** Longer than the longest that our own work holds the message thread, far shorter than a hang. */
    constexpr std::chrono::milliseconds patienceForMessageThread { 100 };

    /** An export that follows closely on play must not start on the curves from before it. Without the lock it goes
        ahead all the same, and the optimizers carry on in the background. */
    constexpr std::chrono::seconds patienceBeforeExport { 2 };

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

    instance.setOnPropertyChangedRecursive ([this] { hintFromMessageThread(); }, DVT::AudioEffect::LastAudibleUpdate);
    liveClonedFromID = instance.getClonedFromID();
    instance.setOnPropertyChanged ([this] { liveClonedFromID = instance.getClonedFromID(); },
                                   DVT::Instance::ClonedFromID);

    startTimer (playStateIntervalMs);
    liveProcessors.push_back (this);
}

OrvomixAudioProcessor::~OrvomixAudioProcessor()
{
    const MessageLock lock;
    stopTimer();

    // A render clone that the host destroys at once still leaves its export with its origin.
    doMessageThreadWork();
    std::erase (liveProcessors, this);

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

/** An optimizer that holds the message lock must not call the host, which may want its message thread to answer. */
void OrvomixAudioProcessor::hintFromMessageThread()
{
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
    if (exportHandOverOwed)
        doMessageThreadWork();

    processAsyncPlayStateUpdate();
}

void OrvomixAudioProcessor::handleAsyncUpdate()
{
    doMessageThreadWork();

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

    const auto position = getSmoothedPosition (numSamples);
    const auto capacity = inputCopy.getNumSamples() > 0 ? inputCopy.getNumSamples() : Orvo::maxBlockSamples;
    const auto pieceSamples = OrvoDefines::getPieceSamples (numSamples, capacity);
    bypassDelay->listen (buffer);

    for (int offset = 0; offset < numSamples; offset += pieceSamples)
        processPiece (buffer, offset, std::min (pieceSamples, numSamples - offset), position + offset);
}

void OrvomixAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const std::scoped_lock lock (engineMutex);
    bypassDelay->process (buffer, getLatencySamples());
}

/** Absorbs the jitter of the host's transport, so that the samples stay continuous until there is a real jump. */
int64 OrvomixAudioProcessor::getSmoothedPosition (int numSamples)
{
    const auto transport = getPlayHead() != nullptr ? getPlayHead()->getPosition() : juce::nullopt;
    jassert (transport.hasValue());

    const int64 reported = transport.hasValue() ? transport->getTimeInSamples().orFallback (0) : 0;

    // Some hosts go on sending blocks, of silence, while their transport stands still after play or an export. The
    // smoothing would place those on the timeline just after where it stopped, over what has been heard there. A host
    // that has never said that it plays is taken as standing still only where its position does.
    const auto playing = transport.hasValue() && transport->getIsPlaying();
    const auto wasStandingStill = standingStill;
    hostTellsOfPlay = hostTellsOfPlay || playing;
    standingStill = transport.hasValue() && ! playing && ! processingOffline
                    && (hostTellsOfPlay || reported == lastReportedPosition);

    // Until then, the first block where the project opened or where the transport was moved may stand still as well:
    // only the next one shows whether it goes on from there. Most hosts say that they play, but only once they do, and
    // their silence there would overwrite what the project has learned.
    const auto goesOn =
        std::abs (reported - (lastReportedPosition + lastNumSamples)) < (int64) longestJitterInBlocks * lastNumSamples;
    mayStandStill = transport.hasValue() && ! playing && ! processingOffline && ! hostTellsOfPlay && ! goesOn;
    lastReportedPosition = reported;

    // Nor may play or an export that starts where the transport stood begin a block further on.
    const auto predicted = lastHostPosition + (wasStandingStill ? 0 : lastNumSamples);

    lastHostPosition =
        ! standingStill && std::abs (reported - predicted) < (int64) longestJitterInBlocks * lastNumSamples ? predicted
                                                                                                            : reported;
    lastNumSamples = numSamples;
    return lastHostPosition;
}

void OrvomixAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int offset, int numSamples, int64 position)
{
    const auto numChannels = std::min (buffer.getNumChannels(), OrvoDefines::maxChannels);

    OrvoDefines::IOData io { .timeStamp = Clock::now(),
                             .position = position,
                             .numSamples = numSamples,
                             .numInputChannels =
                                 std::min ({ numChannels, inputCopy.getNumChannels(), getTotalNumInputChannels() }),
                             .numOutputChannels = std::min (numChannels, getTotalNumOutputChannels()),
                             .standingStill = standingStill || mayStandStill };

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

    // Outside the lock, because the host may answer by calling us.
    if (fromWrapper)
        hintHostDirty();
}

void OrvomixAudioProcessor::startProcessing (bool offline, Caller caller)
{
    const auto hostRendersClones = hostType == Host::tavellSondrix || hostType == Host::tavellBrindlowPro;

    if (hostRendersClones)
        followCloneRules (offline, caller);

    const auto exportEnded = std::exchange (processingOffline, offline) && ! offline && engine->endExport();

    if (exportEnded)
    {
        // Its place among the restores and clone steps that wait, so that each restore comes before or after it.
        const auto place = numQueued.load();

        if (! exportHandOverOwed)
            handOverBefore = place;

        exportHandOverOwed = true;
    }

    if (! hostRendersClones || offline == isRenderClone)
        updatePlayState (InstancePlayState::Prepare);

    if (offline)
    {
        // Also on the audio thread, where blocks that say so begin an export: it is not real time, and an export that
        // went ahead on the curves from before it would change on its way.
        const TimedMessageLock lock (patienceBeforeExport);

        // What an export before has analysed comes first.
        if (lock.lockWasGained())
            doMessageThreadWork();

        engine->beginExport (lock.lockWasGained());
    }
    else if (exportEnded && caller == Caller::hostThread)
    {
        // A host may hold a lock of its own around this while its message thread, then ours too, waits for that lock.
        if (const TimedMessageLock lock (patienceForMessageThread); lock.lockWasGained())
            doMessageThreadWork();
        else
            triggerAsyncUpdate();
    }

    // The audio thread never waits on the way back to real time: it leaves the export's analysis to the timer.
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
        lock.emplace (patienceForMessageThread);

    if (lock.has_value() && lock->lockWasGained())
    {
        doMessageThreadWork();

        if (instance.getClonedFromID() == 0)
            return;

        if (offline)
            isRenderClone = true;
        else
            GlobalData::get()->detachInstanceFromClone (instance.getRawTree());

        return;
    }

    const auto clonedFromID =
        caller == Caller::hostThread ? InstanceDVT (getStateToSave()).getClonedFromID() : liveClonedFromID.load();
    if (clonedFromID == 0)
        return;

    if (offline)
    {
        isRenderClone = true;
        return;
    }

    queue ({ .kind = PendingRestore::Kind::detach, .stored = {} });
    triggerAsyncUpdate();
}

void OrvomixAudioProcessor::handOverExport()
{
    exportHandOverOwed = false;
    catchUpOnAllPlayStates();
    engine->handOverExport();
}

void OrvomixAudioProcessor::queue (PendingRestore step)
{
    const std::scoped_lock lock (pendingRestoresMutex);
    step.place = numQueued++;
    pendingRestores.push_back (std::move (step));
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
    is had: soon, or from the processor's async update, before whatever the host does with the clone next. */
void OrvomixAudioProcessor::copyBackToOrigin()
{
    engine->endExport();
    queue ({ .kind = PendingRestore::Kind::copyBack, .stored = {} });

    if (const TimedMessageLock lock (patienceForMessageThread); lock.lockWasGained())
        doMessageThreadWork();
    else
        triggerAsyncUpdate();
}

void OrvomixAudioProcessor::applyCopyBack()
{
    catchUpOnAllPlayStates();

    {
        // Also when the next export has begun meanwhile: only what the ended ones analysed is handed over.
        const InstanceTreeCacher::ScopedPauser pauser (instance.id);
        engine->handOverExport (true);
    }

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

    for (const auto& entry : playStateFifo.popAll())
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

/** A restore that is still waiting for the message thread is what the host has given us last: it is saved as the
    restore will make it, with the identity that was settled for it.
*/
juce::ValueTree OrvomixAudioProcessor::getStateToSave()
{
    // Both under the one lock, so that no restore can be done between the look at the queue and that at the mirror.
    const std::scoped_lock lock (pendingRestoresMutex);
    auto mirror = cacher->getCopyOfCache();

    juce::ValueTree newest;
    auto detached = false;

    for (const auto& [kind, stored, _] : pendingRestores)
    {
        if (kind == PendingRestore::Kind::detach)
            detached = true;

        if (kind == PendingRestore::Kind::restore && stored.isValid())
        {
            newest = stored;
            detached = false;
        }
    }

    if (! newest.isValid())
    {
        if (detached)
            InstanceDVT (mirror).clonedFromID = 0;

        return mirror;
    }

    auto state = newest.createCopy();

    if (detached)
        InstanceDVT (state).clonedFromID = 0;

    if (! state.getChildWithName (DVT::Instance::ChannelInfo).isValid())
        state.addChild (mirror.getChildWithName (DVT::Instance::ChannelInfo).createCopy(), 0, nullptr);

    return state;
}

void OrvomixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto stored = InstanceDVT::parse (StateBlob::decode (data, (size_t) std::max (sizeInBytes, 0)));

    {
        const std::scoped_lock lock (pendingRestoresMutex);

        if (stored.isValid())
            settleIdentity (stored);

        pendingRestores.push_back (
            { .kind = PendingRestore::Kind::restore, .stored = std::move (stored), .place = numQueued++ });
    }

    // Now, so that it comes before whatever the host does next, also when the restore has to wait.
    playStateFifo.push (InstancePlayState::Initial);

    if (const TimedMessageLock lock (patienceForMessageThread); lock.lockWasGained())
        doMessageThreadWork();
    else
        triggerAsyncUpdate();
}

/** Settled once, as the restore comes, and applied as it stands: a save in between gives it, so it must not depend on
    what other instances do before the restore is applied. Needs pendingRestoresMutex. */
void OrvomixAudioProcessor::settleIdentity (juce::ValueTree& stored)
{
    // The instance has the ID that the restores before this one leave.
    auto liveID = cacher->getInstanceID();

    for (const auto& waiting : pendingRestores)
        if (waiting.kind == PendingRestore::Kind::restore && waiting.stored.isValid())
            liveID = InstanceDVT (waiting.stored).getID();

    // There is a registry as long as this instance is in it.
    const auto registry = GlobalData::getIfExists();
    jassert (registry != nullptr);

    if (registry != nullptr)
        InstanceDVT::setIdentity (stored,
                                  registry->reserveIdentity (*cacher, liveID, InstanceDVT::getIdentity (stored)));
}

/** The work that a host's thread has left for the message thread, in the order in which it arose: the restores and
    clone steps that wait, with the hand-over of an ended export in its place among them. */
void OrvomixAudioProcessor::doMessageThreadWork()
{
    jassert (juce::MessageManager::existsAndIsLockedByCurrentThread());

    for (;;)
    {
        juce::ValueTree stored;
        auto kind = PendingRestore::Kind::restore;
        auto handOverNow = false;

        {
            const std::scoped_lock lock (pendingRestoresMutex);
            handOverNow =
                exportHandOverOwed && (pendingRestores.empty() || pendingRestores.front().place >= handOverBefore);

            if (pendingRestores.empty() && ! handOverNow)
                return;

            if (! handOverNow)
            {
                kind = pendingRestores.front().kind;
                stored = pendingRestores.front().stored;
            }
        }

        if (handOverNow)
        {
            handOverExport();
            continue;
        }

        if (kind != PendingRestore::Kind::restore)
        {
            if (kind == PendingRestore::Kind::detach)
                GlobalData::get()->detachInstanceFromClone (instance.getRawTree());
            else
                applyCopyBack();

            const std::scoped_lock lock (pendingRestoresMutex);
            pendingRestores.pop_front();
            continue;
        }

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

        {
            const std::scoped_lock lock (pendingRestoresMutex);
            pendingRestores.pop_front();

            // Now that the mirror has it.
            if (const auto registry = GlobalData::getIfExists(); registry != nullptr && stored.isValid())
                registry->releaseIdentity (*cacher, InstanceDVT (stored).getID());
        }

        // The restore brings the stored play state; the instance is in the one queued last, Initial or a later one.
        updatePlayState (playStateFifo.getNewest());
    }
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
