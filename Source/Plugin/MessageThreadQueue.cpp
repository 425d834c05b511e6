/*
 * Merges two separately locked lists of steps into one order by place, and does them one at a time
 * under the message lock. Both ways of adding number their steps from one shared counter. doAll()
 * takes the oldest from findNext(), passes it to the worker with neither mutex held, and only then
 * has forget() remove it, so a step stays visible to withWaitingSteps() until its work is done.
 */
#include "Plugin/MessageThreadQueue.h"

#include "Core/TimedMessageLock.h"

namespace OVM
{
// Erasing keeps the capacity, so an append allocates only when more than 16 quick steps wait at
// once.
constexpr size_t reservedQuickSteps = 16;

MessageThreadQueue::MessageThreadQueue (Worker& workerToUse) : worker (workerToUse) {}

MessageThreadQueue::~MessageThreadQueue()
{
    cancelPendingUpdate();
}

MessageThreadQueue::Steps MessageThreadQueue::reserveQuickSteps()
{
    Steps empty;
    empty.reserve (reservedQuickSteps);
    return empty;
}

void MessageThreadQueue::add (Step::Kind kind, juce::ValueTree stored,
                              const std::function<void (juce::ValueTree&, const Steps&)>& settle)
{
    const std::scoped_lock lock (mutex);

    if (settle)
        settle (stored, getWaitingSteps());

    // Numbered under the mutex, so this list stays sorted and forget() need only look at its
    // front.
    steps.push_back ({ .kind = kind, .stored = std::move (stored), .place = numAdded++ });
}

void MessageThreadQueue::doWithin (std::chrono::milliseconds patienceToUse)
{
    if (const TimedMessageLock lock (patienceToUse); lock.lockWasGained())
        doAll();
    else
        doSoon();
}

void MessageThreadQueue::doHereOrSoon()
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        doAll();
    else
        doSoon();
}

void MessageThreadQueue::doAll()
{
    jassert (juce::MessageManager::existsAndIsLockedByCurrentThread());

    // A step may call the host, which may call us back, and a step that is done twice is forgotten twice.
    if (std::exchange (working, true))
        return;

    const juce::ScopeGuard done { [this] { working = false; } };

    while (const auto step = findNext())
    {
        worker.doStep (*step);
        forget (*step);
    }
}

/** Needs `mutex`. */
MessageThreadQueue::Steps MessageThreadQueue::getWaitingSteps()
{
    Steps waiting (steps.begin(), steps.end());

    {
        const std::scoped_lock lock (quickMutex);
        waiting.insert (waiting.end(), quickSteps.begin(), quickSteps.end());
    }

    // Places 0 and 2 here with 1 among the quick steps come out as 0, 1, 2.
    std::ranges::sort (waiting, {}, &Step::place);
    return waiting;
}

std::optional<MessageThreadQueue::Step> MessageThreadQueue::findNext()
{
    const std::scoped_lock lock (mutex);
    const auto waiting = getWaitingSteps();

    if (waiting.empty())
        return {};

    const auto othersWaitBehind =
        std::ranges::any_of (waiting, [] (const Step& step) { return step.kind != Step::Kind::handOver; });

    // During an export, hand-overs at places 4 and 5 stay queued; a restore at 6 lets both go
    // first.
    if (waiting.front().kind == Step::Kind::handOver && ! othersWaitBehind && worker.isExporting())
        return {};

    return waiting.front();
}

void MessageThreadQueue::forget (const Step& done)
{
    const std::scoped_lock lock (mutex);
    worker.forgetStep (done);

    if (! steps.empty() && steps.front().place == done.place)
    {
        steps.pop_front();
        return;
    }

    const std::scoped_lock quickLock (quickMutex);
    std::erase_if (quickSteps, [&] (const Step& step) { return step.place == done.place; });
    // Set under quickMutex, so it cannot overwrite the true of a step being added meanwhile.
    quickStepWaiting = ! quickSteps.empty();
}
} // namespace OVM
