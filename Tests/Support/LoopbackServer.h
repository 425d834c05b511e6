// A real HTTP server on the loopback interface that answers from a script and records what it was asked. Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <thread>

namespace OVM::Test
{
class LoopbackServer
{
public:
    using Time = std::chrono::steady_clock::time_point;

    struct Request
    {
        juce::String method, path, body;
        Time arrival;
    };

    /** The bytes that go back before the connection is closed. With none it stays open and silent for ever. */
    using Reply = std::optional<std::string>;

    static Reply answer (int status, const juce::String& body = {});
    static inline const Reply silence;

    /** One reply for each request. The last one is repeated. */
    explicit LoopbackServer (std::vector<Reply> script);
    ~LoopbackServer();

    juce::String getAddress() const;
    std::vector<Request> getRequests() const;

    /** Runs the message loop until there have been that many. Fails the test, and pads the result, if they never come.
     */
    std::vector<Request> waitForRequests (size_t count) const;

private:
    void run();
    std::optional<Request> readRequest (juce::StreamingSocket& client) const;
    Reply record (const Request& request);

    const std::vector<Reply> replies;
    juce::StreamingSocket listener;
    std::vector<Request> requests;
    mutable std::mutex requestsMutex;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace OVM::Test
