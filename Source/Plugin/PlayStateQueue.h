// Carries play states from the audio thread and the host's threads to the message thread. Any thread.
#pragma once

#include "State/InstanceDVT.h"

namespace OVM
{
/** A repeated state only moves the time of the entry before it. So however long the reader stays away, the queue
    stays short and never has to drop a change of state.
*/
class PlayStateQueue
{
public:
    using Entries = std::vector<InstanceDVT::TimeStampedPlayState>;

    void push (InstancePlayState::State);

    /** Oldest first. */
    Entries popAll();

    /** The state pushed last, which the instance's node has once the queue is read. */
    InstancePlayState::State getNewest() const { return newest; }

private:
    static Entries makeEntries();

    std::mutex mutex;
    Entries entries = makeEntries();
    std::atomic<InstancePlayState::State> newest { InstancePlayState::Initial };
};
} // namespace OVM
