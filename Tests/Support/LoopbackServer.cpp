/*
 * Accepts connections on a thread of its own, reads one request from each, records it and sends
 * the scripted reply. Clients are served one after the other, so one that sends half a request
 * holds up the rest until it hangs up or the server stops. The mutex guards the list of requests,
 * which the test's thread reads while the server's adds to it.
 */
#include "Support/LoopbackServer.h"

#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <csignal>

namespace OVM::Test
{
constexpr auto loopback = "127.0.0.1";
// Also the longest that either wait lasts before the thread looks at the stop flag again.
constexpr int pollMs = 10;

/** Nothing while a part of it is still to come. */
static std::optional<LoopbackServer::Request> parseRequest (const juce::String& text)
{
    const auto head = text.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
    const auto body = text.fromFirstOccurrenceOf ("\r\n\r\n", false, false);

    // Without a blank line the head is the whole text, so more has to come. With "Content-Length:
    // 5" and a body of "abc", 3 is less than 5 and it waits on. A missing header counts as 0,
    // which completes the request at the blank line.
    if (head == text || body.length() < head.fromFirstOccurrenceOf ("Content-Length:", false, true).getIntValue())
        return {};

    const auto words = juce::StringArray::fromTokens (head, false);
    return LoopbackServer::Request { words[0], words[1], body, std::chrono::steady_clock::now() };
}

LoopbackServer::Reply LoopbackServer::answer (int status, const juce::String& body)
{
    return "HTTP/1.1 " + std::to_string (status) + " Scripted\r\nConnection: close\r\nContent-Length: "
           + std::to_string (body.getNumBytesAsUTF8()) + "\r\n\r\n" + body.toStdString();
}

LoopbackServer::LoopbackServer (std::vector<Reply> script) : replies (std::move (script))
{
#ifdef SIGPIPE
    std::signal (SIGPIPE, SIG_IGN); // a client may hang up in the middle of a reply
#endif

    // Port 0 lets the system pick a free one, which getAddress() then reports. The listener must
    // be bound before the thread starts to wait on it.
    EXPECT_TRUE (listener.createListener (0, loopback));
    thread = std::thread ([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    // The flag comes first, as run() ends only when it sees it. The thread uses the members, so it
    // must be over before they go.
    stopping = true;
    thread.join();
}

juce::String LoopbackServer::getAddress() const
{
    return "http://" + juce::String (loopback) + ":" + juce::String (listener.getBoundPort());
}

std::vector<LoopbackServer::Request> LoopbackServer::getRequests() const
{
    const std::scoped_lock lock (requestsMutex);
    return requests;
}

std::vector<LoopbackServer::Request> LoopbackServer::waitForRequests (size_t count) const
{
    EXPECT_TRUE (waitUntil ([&] { return getRequests().size() >= count; })) << "waiting for request " << count;

    auto result = getRequests();
    // Pads with empty requests, so that a test may index up to count - 1 even after a failure.
    // Extra requests are kept.
    result.resize (std::max (count, result.size()));
    return result;
}

void LoopbackServer::run()
{
    // Destroying a socket closes it, so clients that get silence are kept here until the server
    // stops.
    std::vector<std::unique_ptr<juce::StreamingSocket>> keptWaiting;

    while (! stopping)
    {
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

        if (const auto request = client != nullptr ? readRequest (*client) : std::nullopt)
        {
            if (const auto reply = record (*request))
                client->write (reply->data(), (int) reply->size());
            else
                keptWaiting.push_back (std::move (client));
        }
    }
}

std::optional<LoopbackServer::Request> LoopbackServer::readRequest (juce::StreamingSocket& client) const
{
    for (std::string received; ! stopping;)
    {
        if (client.waitUntilReady (true, pollMs) == 0)
            continue;

        char buffer[4096];
        const auto count = client.read (buffer, sizeof (buffer), false);

        if (count <= 0)
            break;

        if (const auto request = parseRequest (received.append (buffer, (size_t) count)))
            return request;
    }

    return {};
}

LoopbackServer::Reply LoopbackServer::record (const Request& request)
{
    const std::scoped_lock lock (requestsMutex);
    requests.push_back (request);
    // The request is already in the list: with two replies, requests 1, 2 and 3 get entries 0, 1
    // and 1. The script needs at least one entry, otherwise at() throws.
    return replies.at (std::min (requests.size(), replies.size()) - 1);
}
} // namespace OVM::Test
