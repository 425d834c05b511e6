// What a host's threads leave for the message thread, in the order in which it arose: restores, the steps of render
// clones, and the hand-overs of ended exports. Any thread adds, the audio thread only hand-overs and detaches; the
// message thread, or a holder of its lock, does the work.
//
// A host may hold a lock of its own around any call while its message thread, which is then ours too, waits for that
// lock. So no host's thread waits long for the message thread: what it cannot do within its patience waits here.
#pragma once

#include "Core/Juce.h"

#include <deque>

namespace OVM
{
class MessageThreadQueue : private juce::AsyncUpdater
{
public:
    /** Longer than the longest that our own work holds the message thread, far shorter than a hang. */
    static constexpr std::chrono::milliseconds patience { 100 };

    /** An export that follows closely on play must not start on the curves from before it: worth a longer wait, since
        an export is not real time. Without the lock it goes ahead all the same. */
    static constexpr std::chrono::seconds patienceBeforeExport { 2 };

    /** Nor should a save that comes at once after an export hold the curves from before it. Without the lock it holds
        what the export has analysed all the same. */
    static constexpr std::chrono::seconds patienceBeforeSave { 2 };

    struct Step
    {
        enum class Kind
        {
            restore,
            detach,   ///< from the instance that it was copied from
            copyBack, ///< of a render clone's state into its origin
            handOver  ///< of an ended export's analysis
        };

        Kind kind = Kind::restore;
        juce::ValueTree stored; ///< a restore's, with the identity that it gives the instance; invalid when damaged
        juce::uint64 place = 0; ///< in the order of all that is queued; it also names an ended export
    };

    using Steps = std::vector<Step>;

    /** What the steps do, for the message thread or a holder of its lock. */
    struct Worker
    {
        virtual ~Worker() = default;

        /** Outside the queue's locks. */
        virtual void doStep (const Step&) = 0;

        /** Under the queue's lock, once the step is done and the mirror has what it did. */
        virtual void forgetStep (const Step&) = 0;

        /** While an export runs, an ended one is handed over with it, unless other steps wait behind it: written now,
            it would change the running export's curves on the way. */
        virtual bool isExporting() const = 0;
    };

    explicit MessageThreadQueue (Worker&);
    ~MessageThreadQueue() override;

    /** A restore, or a copy-back, from a host's thread. `settle` may change the node under the queue's lock, seeing
        the steps that wait. */
    void add (Step::Kind, juce::ValueTree stored = {},
              const std::function<void (juce::ValueTree& stored, const Steps& waiting)>& settle = {});

    /** A step without a node, also from the audio thread, which takes the lock only for an append and allocates
        only when many such steps wait. `arise` is called with the step's place under that lock, and says whether
        the step arose: a hand-over's sets the export's analysis aside under the place, if an export has ended. */
    template <typename Arise>
    void addQuickly (Step::Kind kind, Arise&& arise)
    {
        const std::scoped_lock lock (quickMutex);
        const auto place = numAdded++;

        if (! arise (place))
            return;

        quickSteps.push_back ({ .kind = kind, .stored = {}, .place = place });
        quickStepWaiting = true;
    }

    /** For a timer: the audio thread cannot post a message. */
    bool isQuickStepWaiting() const { return quickStepWaiting; }

    /** Does the work now if the message lock comes within the patience, else soon from the message thread. Not for
        the audio thread. */
    void doWithin (std::chrono::milliseconds);

    /** Soon, from the message thread. */
    void doSoon() { triggerAsyncUpdate(); }

    /** Now where this thread holds the message lock, else soon: waits for nothing. Not for the audio thread. */
    void doHereOrSoon();

    /** Needs the message lock. */
    void doAll();

    /** Calls off what was left for the message thread, as the worker goes. Needs the message lock. */
    void cancel() { cancelPendingUpdate(); }

    /** Calls the function with the waiting steps, oldest first, under the queue's lock: meanwhile nothing that is done
        is forgotten, so that what the steps did is either in the mirror, or still waiting here. */
    template <typename Function>
    auto withWaitingSteps (Function&& function)
    {
        const std::scoped_lock lock (mutex);
        return function (getWaitingSteps());
    }

private:
    static Steps reserveQuickSteps();
    Steps getWaitingSteps();
    std::optional<Step> findNext();
    void forget (const Step&);
    void handleAsyncUpdate() override { doAll(); }

    Worker& worker;
    std::atomic<juce::uint64> numAdded { 0 };
    bool working = false; ///< guarded by the message lock

    std::mutex mutex; ///< guards the steps; taken before quickMutex, the registry's mutexes and a mirror's
    std::deque<Step> steps;

    /** The audio thread's too, which is why the steps without a node wait apart from the others. */
    std::mutex quickMutex;
    Steps quickSteps = reserveQuickSteps();
    std::atomic<bool> quickStepWaiting { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadQueue)
};
} // namespace OVM
