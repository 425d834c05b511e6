/*
 * Queues play states between push and pop under a mutex, merges repeats, and holds back what
 * follows an export's end while a hand-over waits.
 */
#include "Plugin/PlayStateQueue.h"

#include "Core/Clock.h"

namespace OVM
{
constexpr size_t reservedEntries = 64;

PlayStateQueue::Entries PlayStateQueue::makeEntries()
{
    Entries empty;
    empty.reserve (reservedEntries);
    return empty;
}

void PlayStateQueue::push (InstancePlayState::State state)
{
    const std::scoped_lock lock (mutex);

    if (entries.empty() || entries.back().state.value != state)
        entries.push_back ({ state });

    entries.back().time = Clock::now();
    newest = state;
}

void PlayStateQueue::markExportEnd()
{
    const std::scoped_lock lock (mutex);

    if (! exportEndAt.has_value())
        exportEndAt = entries.size();
}

PlayStateQueue::Entries PlayStateQueue::pop (const std::atomic<int>& numHandOversWaiting)
{
    // Allocated before the lock is taken; a swap leaves this reserved room in the queue.
    auto popped = makeEntries();
    const std::scoped_lock lock (mutex);

    if (numHandOversWaiting <= 0 || ! exportEndAt.has_value())
    {
        entries.swap (popped);
        exportEndAt.reset();
        return popped;
    }

    // Erases, so that the audio thread keeps the room that it pushes into.
    const auto end = entries.begin() + (std::ptrdiff_t) std::min (*exportEndAt, entries.size());
    popped.assign (entries.begin(), end);
    entries.erase (entries.begin(), end);
    // With five entries and the mark at 3, three go out and two stay; from then on nothing does
    // until no hand-over waits.
    exportEndAt = 0;
    return popped;
}
} // namespace OVM
