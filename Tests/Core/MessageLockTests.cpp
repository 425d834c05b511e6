/*
 * Lets eight threads compete for the message lock and counts the turns in which they got it.
 */
#include "Core/MessageLock.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
// The sanitizers are the judges of what happens to the locks themselves.
TEST (MessageLock, CanBeTakenAndDroppedInQuickSuccessionByManyThreads)
{
    constexpr int numThreads = 8, numTurns = 500;
    // A plain int that only the lock guards, so two threads inside at once would be a data race.
    auto count = 0;
    // Destroyed before the count: futures from std::async wait for their threads, which still
    // refer to it.
    std::vector<std::future<void>> threads;

    for (auto i = 0; i < numThreads; ++i)
    {
        threads.push_back (std::async (std::launch::async,
                                       [&]
                                       {
                                           for (auto turn = 0; turn < numTurns; ++turn)
                                           {
                                               // The second lock is taken while the same thread
                                               // holds the first, so taking it again must not
                                               // block.
                                               const MessageLock lock, nested;
                                               count += nested.lockWasGained() ? 1 : 0;
                                           }
                                       }));
    }

    // 8 * 500 makes 4000, reached only if not one nested lock was refused.
    EXPECT_TRUE (waitUntil ([&] { return count == numThreads * numTurns; }, std::chrono::minutes (5)));
}
} // namespace OVM::Test
