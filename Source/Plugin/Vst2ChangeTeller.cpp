/*
 * Decides for each parameter change whether the host hears of it at once or later. The guards for
 * calls and for the host's own changes keep the counter and thread lists on which change() bases
 * that choice. What must wait is queued under the mutex, and tellWaiting() empties the queue on
 * the message thread, looking again by timer while the host is not ready.
 */
#include "Plugin/Vst2ChangeTeller.h"

namespace OVM
{
Vst2ChangeTeller::Vst2ChangeTeller (Tell tellHost, std::function<bool()> userHasClickedInEditor)
    : tell (std::move (tellHost)), userHasClicked (std::move (userHasClickedInEditor))
{
    // So that nothing allocates under the lock, which the audio thread may take, unless there are more than this.
    constexpr size_t usualCallsAtOnce = 8;
    hostSettingThreads.reserve (usualCallsAtOnce);
    stateRequestThreads.reserve (usualCallsAtOnce);
    waiting.reserve (usualChangesWaiting);
}

Vst2ChangeTeller::~Vst2ChangeTeller()
{
    cancelPendingUpdate();
    poll.stopTimer();
}

bool Vst2ChangeTeller::isInside (const std::vector<std::thread::id>& threads)
{
    return std::ranges::find (threads, std::this_thread::get_id()) != threads.end();
}

void Vst2ChangeTeller::enter (std::vector<std::thread::id>& threads)
{
    threads.push_back (std::this_thread::get_id());
}

void Vst2ChangeTeller::leave (std::vector<std::thread::id>& threads)
{
    // Removes one entry only: a thread that is inside two nested calls is listed twice, and counts
    // as inside until the outer one ends too.
    const auto entry = std::ranges::find (threads, std::this_thread::get_id());
    jassert (entry != threads.end());

    if (entry != threads.end())
        threads.erase (entry);
}

Vst2ChangeTeller::Call::Call (Vst2ChangeTeller& owner, Kind callKind) : teller (owner), kind (callKind)
{
    if (kind == Kind::idle)
        return;

    ++teller.callsUnderWay;

    if (kind != Kind::stateRequest)
        return;

    const std::scoped_lock lock (teller.mutex);
    enter (teller.stateRequestThreads);
    // Changes that other threads make after this, while the request runs, queue up afresh and are
    // told once it has ended.
    teller.waiting.clear();
    teller.numWaiting = 0;
}

Vst2ChangeTeller::Call::~Call()
{
    if (kind == Kind::idle)
        return;

    if (kind == Kind::stateRequest)
    {
        const std::scoped_lock lock (teller.mutex);
        leave (teller.stateRequestThreads);
    }

    // So that what waits is told as soon as the host is ready for it.
    if (--teller.callsUnderWay == 0 && teller.numWaiting > 0 && kind != Kind::audioThread)
        teller.triggerAsyncUpdate();
}

bool Vst2ChangeTeller::isHostReady() const
{
    // Once a block has been processed, this half stays true for good, and only calls under way
    // hold changes back. waitsForTheHost() asks with the mutex held, so userHasClicked must not
    // call change(), which would lock it again.
    return (processed.load (std::memory_order_relaxed) || userHasClicked()) && callsUnderWay == 0;
}

Vst2ChangeTeller::HostSetsParameter::HostSetsParameter (Vst2ChangeTeller& owner) : teller (owner)
{
    const std::scoped_lock lock (teller.mutex);
    enter (teller.hostSettingThreads);
}

Vst2ChangeTeller::HostSetsParameter::~HostSetsParameter()
{
    const std::scoped_lock lock (teller.mutex);
    leave (teller.hostSettingThreads);
}

void Vst2ChangeTeller::change (int parameterIndex)
{
    // Told outside the lock: the host may set the parameter again inside.
    if (! waitsForTheHost (parameterIndex))
        return tell (parameterIndex);

    triggerAsyncUpdate();
}

bool Vst2ChangeTeller::waitsForTheHost (int parameterIndex)
{
    const std::scoped_lock lock (mutex);

    // The thread lists have to be asked as well: inside a state request callsUnderWay is at least
    // 1, so isHostReady() alone would make the request's own change wait.
    if (isInside (hostSettingThreads) || isInside (stateRequestThreads) || isHostReady())
        return false;

    waiting.push_back (parameterIndex);
    numWaiting = (int) waiting.size();
    return true;
}

void Vst2ChangeTeller::tellWaiting()
{
    if (numWaiting == 0)
        return poll.stopTimer();

    // The end of an audio call posts nothing, nor does a click, so only this timer notices that
    // the host has become ready.
    if (! isHostReady())
        return poll.startTimer (pollMs);

    poll.stopTimer();

    // The room for what waits next is made here, outside the lock.
    std::vector<int> due;
    due.reserve (usualChangesWaiting);

    {
        const std::scoped_lock lock (mutex);
        std::swap (due, waiting);
        numWaiting = 0;
    }

    // Repeats are kept: three waiting changes of index 0 are told three times.
    for (const auto index : due)
        tell (index);
}
} // namespace OVM
