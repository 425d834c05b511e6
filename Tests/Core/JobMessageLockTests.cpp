#include "Core/JobMessageLock.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM
{
TEST (JobMessageLock, LetsTheMessageQueueRunEmptyHoweverManyJobsAsk)
{
    constexpr int numJobs = 16, endless = 20000;

    std::atomic<int> timesGained { 0 }, jobsStarted { 0 };
    juce::ThreadPool pool (numJobs);

    for (int i = 0; i < numJobs; ++i)
    {
        pool.addJob (
            [&]
            {
                auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();

                for (++jobsStarted; ! job->shouldExit() && timesGained < endless;)
                    if (const JobMessageLock lock (job); lock.lockWasGained())
                        ++timesGained;
            });
    }

    while (jobsStarted < numJobs)
        std::this_thread::yield();

    // The condition is looked at only when the queue is empty.
    EXPECT_TRUE (OVM::Test::waitUntil ([&] { return timesGained > numJobs; }));
    EXPECT_LT (timesGained, endless);

    // Those that wait for the lock or for their turn give up, though the message loop stands still.
    EXPECT_TRUE (pool.removeAllJobs (true, -1));
}
} // namespace OVM
