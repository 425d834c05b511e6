// Waiting for conditions while the message loop runs. Message thread only.
#pragma once

#include <juce_events/juce_events.h>

#include <future>

namespace OVM::Test
{
/** Runs the message loop until the condition holds. False when it gave up, which takes long enough to mean "never". */
template <typename Condition>
[[nodiscard]] bool waitUntil (Condition condition, std::chrono::seconds patience = std::chrono::seconds (60))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

/** Delivers every message that has been posted so far. */
inline void deliverPostedMessages()
{
    auto delivered = false;
    juce::MessageManager::callAsync ([&] { delivered = true; });

    while (! delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** Runs the function on another thread, as a host may, while the message loop goes on. */
template <typename Function>
auto onHostThread (Function function)
{
    auto result = std::async (std::launch::async, std::move (function));

    while (result.wait_for (std::chrono::seconds (0)) != std::future_status::ready)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    return result.get();
}
} // namespace OVM::Test
