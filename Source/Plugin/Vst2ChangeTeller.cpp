#include "Plugin/Vst2ChangeTeller.h"

namespace OVM
{
Vst2ChangeTeller::Vst2ChangeTeller (Tell tellHost, std::function<bool()> userHasClickedInEditor)
    : tell (std::move (tellHost)), userHasClicked (std::move (userHasClickedInEditor))
{
}

Vst2ChangeTeller::~Vst2ChangeTeller()
{
    cancelPendingUpdate();
    poll.stopTimer();
}

Vst2ChangeTeller::Call::Call (Vst2ChangeTeller& owner, Kind callKind) : teller (owner), kind (callKind)
{
    if (kind == Kind::idle)
        return;

    ++teller.callsUnderWay;

    if (kind != Kind::stateRequest)
        return;

    outerStateRequest = teller.stateRequestThread.exchange (std::this_thread::get_id());
    const std::scoped_lock lock (teller.waitingMutex);
    teller.waiting.clear();
    teller.numWaiting = 0;
}

Vst2ChangeTeller::Call::~Call()
{
    if (kind == Kind::idle)
        return;

    if (kind == Kind::stateRequest)
        teller.stateRequestThread = outerStateRequest;

    // So that what waits is told as soon as the host is ready for it.
    if (--teller.callsUnderWay == 0 && teller.numWaiting > 0 && kind != Kind::audioThread)
        teller.triggerAsyncUpdate();
}

bool Vst2ChangeTeller::isHostReady() const
{
    return (processed.load (std::memory_order_relaxed) || userHasClicked()) && callsUnderWay == 0;
}

Vst2ChangeTeller::HostSetsParameter::HostSetsParameter (Vst2ChangeTeller& owner)
    : teller (owner), outer (teller.hostSettingThread.exchange (std::this_thread::get_id()))
{
}

Vst2ChangeTeller::HostSetsParameter::~HostSetsParameter()
{
    teller.hostSettingThread = outer;
}

void Vst2ChangeTeller::change (int parameterIndex)
{
    const auto thisThread = std::this_thread::get_id();

    if (hostSettingThread == thisThread || stateRequestThread == thisThread || isHostReady())
        return tell (parameterIndex);

    {
        const std::scoped_lock lock (waitingMutex);
        waiting.push_back (parameterIndex);
        numWaiting = (int) waiting.size();
    }

    triggerAsyncUpdate();
}

void Vst2ChangeTeller::tellWaiting()
{
    if (numWaiting == 0)
        return poll.stopTimer();

    if (! isHostReady())
        return poll.startTimer (pollMs);

    poll.stopTimer();
    std::vector<int> due;

    {
        const std::scoped_lock lock (waitingMutex);
        std::swap (due, waiting);
        numWaiting = 0;
    }

    for (const auto index : due)
        tell (index);
}
} // namespace OVM
