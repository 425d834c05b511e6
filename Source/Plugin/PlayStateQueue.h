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

    /** What is pushed from now on is about the time after an export's end. An end that follows another before the
        queue has been read out in full leaves the first one's place: what follows the first waits for its hand-over
        too. */
    void markExportEnd();

    /** Oldest first. While hand-overs wait, only what came before the first export's end that has not been read: the
        status window must not hear that an instance plays in real time again before the export's analysis has been
        handed over, or it takes what that teaches for no part of the export. The count is read under the queue's
        lock, and an end is counted before it is marked, so an end that comes meanwhile is either not yet marked,
        with all that has been pushed, or held back. */
    Entries pop (const std::atomic<int>& numHandOversWaiting);

    /** The state pushed last, which the instance's node has once the queue is read. */
    InstancePlayState::State getNewest() const { return newest; }

private:
    static Entries makeEntries();

    std::mutex mutex;
    Entries entries = makeEntries();
    std::optional<size_t>
        exportEndAt; ///< the index in `entries` of the first entry after the first unread export's end
    std::atomic<InstancePlayState::State> newest { InstancePlayState::Initial };
};
} // namespace OVM
