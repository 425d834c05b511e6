// What a VST2 host hears of the parameter's changes, with which the processor tells it that the project has changed:
// when, and on which thread. Any thread; what has to wait is told from the message thread.
#pragma once

#include "Core/Juce.h"

#include <thread>

namespace OVM
{
/** Some hosts crash on a change that comes before they are ready for it: while they open an instance, which ends with a
    preparation, or restore one, also on another thread than ours. So a change is told at once only when the host
    has shown that it is ready, by processing a block or by opening an editor in which the user has clicked, and no
    call of its is under way. The others wait and are told from the message thread, one for each, once that holds.

    Two kinds go through at once. The change inside a state request, on its thread: a host that takes it there takes
    it as part of its save, and the project it has just saved stays unmodified. The changes that waited until then are
    dropped: the state that the host gets holds them, and the request's own change stands for them. And the host's own
    change of the parameter, which the framework does not echo to it anyway.
*/
class Vst2ChangeTeller : private juce::AsyncUpdater
{
public:
    /** Passes the change of the parameter with this index to the host. */
    using Tell = std::function<void (int parameterIndex)>;

    /** `userHasClicked`: whether the user has clicked in an editor of the instance's. Any thread. */
    Vst2ChangeTeller (Tell, std::function<bool()> userHasClicked);

    /** Message thread, or a holder of its lock. */
    ~Vst2ChangeTeller() override;

    /** Spans one call of the host's, on the thread that makes it. */
    class Call
    {
    public:
        /** Idle calls do not count: while an editor is open they are our message loop, which is where hosts expect
            to hear of changes. The end of a call from the audio thread posts nothing: what waits is told at the next
            look. */
        enum class Kind
        {
            other,
            idle,
            stateRequest,
            audioThread
        };

        Call (Vst2ChangeTeller&, Kind);
        ~Call();

    private:
        Vst2ChangeTeller& teller;
        const Kind kind;

        JUCE_DECLARE_NON_COPYABLE (Call)
    };

    /** Spans the host's own change of a parameter, on the thread that makes it. */
    class HostSetsParameter
    {
    public:
        explicit HostSetsParameter (Vst2ChangeTeller&);
        ~HostSetsParameter();

    private:
        Vst2ChangeTeller& teller;

        JUCE_DECLARE_NON_COPYABLE (HostSetsParameter)
    };

    /** The host has processed a block; a block is also a call under way. Audio thread. */
    void hostHasProcessed() { processed.store (true, std::memory_order_relaxed); }

    /** The processor has changed the parameter. Any thread. */
    void change (int parameterIndex);

    /** Whether a change would be told at once on a thread that is not inside a call. Any thread. */
    bool isHostReady() const;

private:
    void handleAsyncUpdate() override { tellWaiting(); }

    /** Adds the change to those that wait, unless it is to be told at once. */
    bool waitsForTheHost (int parameterIndex);
    void tellWaiting();

    struct Poll final : juce::Timer
    {
        explicit Poll (Vst2ChangeTeller& owner) : teller (owner) {}
        void timerCallback() override { teller.tellWaiting(); }
        Vst2ChangeTeller& teller;
    };

    static constexpr int pollMs = 50;
    static constexpr size_t usualChangesWaiting = 64;

    const Tell tell;
    const std::function<bool()> userHasClicked;
    std::atomic<bool> processed { false };
    std::atomic<int> callsUnderWay { 0 }; ///< but idle calls, on any thread

    /** Whether this thread is inside a call that the list counts. The caller holds the mutex. */
    static bool isInside (const std::vector<std::thread::id>& threads);

    static void enter (std::vector<std::thread::id>& threads);
    static void leave (std::vector<std::thread::id>& threads);

    /** Guards what follows. Held only for a look, a swap or an append, also on the audio thread. */
    std::mutex mutex;

    /** One entry for each of the host's own changes of the parameter, and for each state request, under way: hosts
        make them on several threads at once, and one inside the other. Not in thread-local storage, which a module
        that hosts load and unload would have to set up for each of their threads. */
    std::vector<std::thread::id> hostSettingThreads, stateRequestThreads;

    std::vector<int> waiting; ///< the indices of the parameters, in the order of their changes
    std::atomic<int> numWaiting { 0 };
    Poll poll { *this };

    JUCE_DECLARE_NON_COPYABLE (Vst2ChangeTeller)
};
} // namespace OVM
