#include "Core/JobMessageLock.h"

#include <thread>

namespace OVM
{
namespace
{
    struct LockTurns
    {
        using Time = std::chrono::steady_clock;

        static constexpr int pollMs = 1;
        static constexpr Time::duration shortestRest = std::chrono::microseconds (200),
                                        longestRest = std::chrono::milliseconds (20);

        static LockTurns& get()
        {
            static LockTurns turns;
            return turns;
        }

        LockTurns() { isFree.signal(); }

        /** The time at which the turn began, or nothing when the job is to stop. */
        std::optional<Time::time_point> begin (const juce::ThreadPoolJob& job)
        {
            while (! isFree.wait (pollMs))
                if (job.shouldExit())
                    return {};

            while (Time::now() < restEnd && ! job.shouldExit())
                std::this_thread::sleep_until (std::min (restEnd, Time::now() + std::chrono::milliseconds (pollMs)));

            return Time::now();
        }

        /** The rest is as long as the turn, since a busy machine is as slow to notice the one as to grant the other. */
        void end (Time::time_point start)
        {
            restEnd = Time::now() + std::clamp (Time::now() - start, shortestRest, longestRest);
            isFree.signal();
        }

        juce::WaitableEvent isFree;
        Time::time_point restEnd;
    };
} // namespace

JobMessageLock::JobMessageLock (juce::ThreadPoolJob* job)
{
    if (job != nullptr && ! juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        turnStart = LockTurns::get().begin (*job);

        if (! turnStart)
            return;
    }

    lock.emplace (job);
}

JobMessageLock::~JobMessageLock()
{
    lock.reset();

    if (turnStart)
        LockTurns::get().end (*turnStart);
}
} // namespace OVM
