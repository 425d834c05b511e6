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

PlayStateQueue::Entries PlayStateQueue::popAll()
{
    auto popped = makeEntries();
    const std::scoped_lock lock (mutex);
    entries.swap (popped);
    return popped;
}
} // namespace OVM
