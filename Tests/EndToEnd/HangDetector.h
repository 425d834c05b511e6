// Ends the process when a host's thread does not come back: a hang would hold the message thread too, so no assertion
// could be reached.
#pragma once

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

namespace OVM::Test
{
class HangDetector
{
public:
    explicit HangDetector (std::chrono::seconds patience)
        : watcher (
            [this, patience]
            {
                std::unique_lock lock (mutex);

                if (! woken.wait_for (lock, patience, [this] { return done; }))
                {
                    std::cerr << "The host hangs: its thread did not come back in " << patience.count() << " s\n";
                    std::abort();
                }
            })
    {
    }

    ~HangDetector()
    {
        {
            const std::scoped_lock lock (mutex);
            done = true;
        }

        woken.notify_one();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool done = false;
    std::thread watcher;
};
} // namespace OVM::Test
