// One HTTP request that can be called off at any moment. Made and performed on a worker thread; cancel() is for any.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class HttpRequest
{
public:
    struct Response
    {
        int status = 0;         ///< 0 when no answer came
        juce::MemoryBlock body; ///< cut off at the size that was asked for
    };

    /** A POST when the URL carries data, else a GET. */
    explicit HttpRequest (const juce::URL& url);
    ~HttpRequest();

    /** Blocks until the answer is in, the server has been silent for too long, or cancel() is called. Call it once. */
    Response perform (size_t largestBodyBytes);

    void cancel();

private:
    struct Connection;
    const std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (HttpRequest)
};
} // namespace OVM
