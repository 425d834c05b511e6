#include "Online/HttpRequest.h"

#if JUCE_LINUX
#include <curl/curl.h>
#include <dlfcn.h>
#endif

namespace OVM
{
constexpr int timeoutMs = 30'000;
constexpr int mostRedirects = 5;

#if JUCE_LINUX
// The library looks names up on a thread of its own, and by default waits for that lookup when a request ends: for as
// long as a name server that does not answer makes it last, on the host's thread. Told to exit quickly, it lets the
// lookup go on by itself instead; that thread runs only the library's own code and the system's, and cleans up after
// itself. So the library must stay loaded after the host has unloaded the plug-in, or the thread would return into
// code that is gone.
static void keepLibraryLoaded()
{
    [[maybe_unused]] static const auto* const pinned = []() -> void*
    {
        Dl_info location {};

        if (dladdr (reinterpret_cast<void*> (&curl_easy_init), &location) == 0)
            return nullptr;

        return dlopen (location.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }();
}

// On Linux, cancelling a juce::WebInputStream does not wake the thread that waits in it: that sleeps on for up to a
// second, or for minutes while it connects, and would be killed by force when the host unloads the plug-in.
struct HttpRequest::Connection
{
    explicit Connection (const juce::URL& url)
    {
        keepLibraryLoaded(); // before the first lookup that may outlive its request
        curl_easy_setopt (transfer, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt (transfer, CURLOPT_URL, url.toString (true).toRawUTF8());
        curl_easy_setopt (transfer, CURLOPT_USERAGENT, "curl/" LIBCURL_VERSION);
        curl_easy_setopt (transfer, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (transfer, CURLOPT_TIMEOUT_MS, long { timeoutMs });
        curl_easy_setopt (transfer, CURLOPT_MAXREDIRS, long { mostRedirects });
        curl_easy_setopt (transfer, CURLOPT_WRITEFUNCTION, &receive);
        curl_easy_setopt (transfer, CURLOPT_WRITEDATA, this);

        // A redirected POST would go on without its data, and still be answered with success.
        if (const auto data = url.getPostData(); data.isNotEmpty())
            curl_easy_setopt (transfer, CURLOPT_COPYPOSTFIELDS, data.toRawUTF8());
        else
            curl_easy_setopt (transfer, CURLOPT_FOLLOWLOCATION, 1L);

        curl_multi_add_handle (driver, transfer);
    }

    ~Connection()
    {
        curl_multi_remove_handle (driver, transfer);
        curl_easy_cleanup (transfer);
        curl_multi_cleanup (driver);
    }

    Response perform (size_t largestBodyBytes)
    {
        roomBytes = largestBodyBytes;

        for (int running = 0; ! cancelled && curl_multi_perform (driver, &running) == CURLM_OK && running > 0;)
            if (curl_multi_poll (driver, nullptr, 0, timeoutMs, nullptr) != CURLM_OK)
                break;

        long status = 0;
        curl_easy_getinfo (transfer, CURLINFO_RESPONSE_CODE, &status);
        return { (int) status, std::move (body) };
    }

    void cancel()
    {
        cancelled = true;
        curl_multi_wakeup (driver);
    }

    /** Taking less than is offered ends the transfer. */
    static size_t receive (char* data, size_t, size_t offeredBytes, void* context)
    {
        auto& self = *static_cast<Connection*> (context);
        const auto takenBytes = std::min (offeredBytes, self.roomBytes);
        self.body.append (data, takenBytes);
        self.roomBytes -= takenBytes;
        return takenBytes;
    }

    CURL* const transfer = curl_easy_init();
    CURLM* const driver = curl_multi_init();
    std::atomic<bool> cancelled { false };
    juce::MemoryBlock body;
    size_t roomBytes = 0;
};
#else
struct HttpRequest::Connection
{
    explicit Connection (const juce::URL& url) : stream (url, url.getPostData().isNotEmpty())
    {
        stream.withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (mostRedirects);
    }

    Response perform (size_t largestBodyBytes)
    {
        if (! stream.connect (nullptr))
            return {};

        Response response { stream.getStatusCode(), {} };

        if (largestBodyBytes > 0)
            stream.readIntoMemoryBlock (response.body, (juce::pointer_sized_int) largestBodyBytes);

        return response;
    }

    void cancel() { stream.cancel(); }

    juce::WebInputStream stream;
};
#endif

HttpRequest::HttpRequest (const juce::URL& url) : connection (std::make_unique<Connection> (url)) {}

HttpRequest::~HttpRequest() = default;

HttpRequest::Response HttpRequest::perform (size_t largestBodyBytes)
{
    return connection->perform (largestBodyBytes);
}

void HttpRequest::cancel()
{
    connection->cancel();
}
} // namespace OVM
