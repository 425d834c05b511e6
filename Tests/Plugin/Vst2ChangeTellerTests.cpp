/*
 * Runs a change teller against a small fake host and checks when each reported change reaches that
 * host. A change is either passed on inside the call to change, or held and told later from the
 * message thread. What decides is whether the host has shown it is ready, by processing or by a
 * click, and which kinds of call are under way on which thread. Calls and host-set changes are
 * scoped objects, so the tests shape the situation through the order in which these begin and end.
 * Threads are joined or stepped with promises, so that each check sees a settled state.
 */
#include "Plugin/Vst2ChangeTeller.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <variant>

namespace OVM::Test
{
namespace
{
    using CallKind = Vst2ChangeTeller::Call::Kind;

    /** A host that notes each change it hears, and whether it heard it on the message thread. */
    struct ListeningHost
    {
        void heard (int index)
        {
            const std::scoped_lock lock (mutex);
            changes.push_back (index);
            onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        }

        std::vector<int> getChanges()
        {
            const std::scoped_lock lock (mutex);
            return changes;
        }

        // Held while a change is noted, as heard runs on whichever thread the teller tells from.
        std::mutex mutex;
        std::vector<int> changes;
        std::vector<bool> onMessageThread;
        // Atomic because the teller asks for it through its second callback, which need not run on
        // the thread that sets it.
        std::atomic<bool> clicked { false };
        // Declared last, so that the lists and the mutex exist before the teller can call back
        // into them, and outlive it on destruction.
        Vst2ChangeTeller teller { [this] (int index) { heard (index); }, [this] { return clicked.load(); } };
    };
} // namespace

TEST (Vst2ChangeTeller, TellsAtOnceOnlyAHostThatHasShownItIsReadyAndHasNoCallUnderWay)
{
    struct Case
    {
        const char* name;
        bool processed, clicked;
        std::optional<CallKind> call;
        bool toldAtOnce;
    };

    for (const auto& [name, processed, clicked, call, toldAtOnce] : {
             Case { "new", false, false, std::nullopt, false },
             Case { "processed", true, false, std::nullopt, true },
             Case { "clicked in an editor", false, true, std::nullopt, true },
             Case { "processed, inside a call", true, false, CallKind::other, false },
             Case { "clicked, inside a call", false, true, CallKind::other, false },
             Case { "processed, inside an idle call", true, false, CallKind::idle, true },
             Case { "processed, inside a call from the audio thread", true, false, CallKind::audioThread, false },
             Case { "new, inside a state request", false, false, CallKind::stateRequest, true },
             Case { "processed, inside a state request", true, false, CallKind::stateRequest, true },
         })
    {
        SCOPED_TRACE (name);
        ListeningHost host;
        host.clicked = clicked;

        if (processed)
            host.teller.hostHasProcessed();

        {
            // Optional, so that a case without a call begins none. The scope ends the call before
            // the host is reported ready below.
            std::optional<Vst2ChangeTeller::Call> inside;

            if (call.has_value())
                inside.emplace (host.teller, *call);

            host.teller.change (0);
            EXPECT_EQ (host.getChanges().size(), toldAtOnce ? 1u : 0u);
        }

        // What waited is told from the message thread once the host is ready.
        host.teller.hostHasProcessed();
        // For a case told at once this holds immediately. Delivering the posted messages
        // afterwards then shows that the same change is not told a second time.
        EXPECT_TRUE (waitUntil ([&] { return host.getChanges().size() == 1; }));
        deliverPostedMessages();
        EXPECT_EQ (host.getChanges(), std::vector { 0 });
    }
}

TEST (Vst2ChangeTeller, TellsWhatWaitsInItsOrderOnceTheLastCallHasEnded)
{
    ListeningHost host;
    host.teller.hostHasProcessed();

    {
        const Vst2ChangeTeller::Call outer (host.teller, CallKind::other);
        std::thread (
            [&]
            {
                // The inner call ends with its thread while the outer one still lasts, so the end
                // of one call must not release what waits.
                const Vst2ChangeTeller::Call inner (host.teller, CallKind::other);
                host.teller.change (1);
            })
            .join();

        host.teller.change (2);
        // Gives anything posted too early the chance to arrive before the check for silence.
        deliverPostedMessages();
        EXPECT_TRUE (host.getChanges().empty());
    }

    EXPECT_TRUE (waitUntil ([&] { return host.getChanges() == std::vector { 1, 2 }; }));
    EXPECT_EQ (host.onMessageThread, (std::vector { true, true }));
}

/** A host takes a change inside its state request as part of its save. */
TEST (Vst2ChangeTeller, GivesAStateRequestItsOwnChangeInsideAndDropsWhatItsStateHolds)
{
    ListeningHost host;
    host.teller.change (1); // before the host is ready: waits

    {
        // The request's state already holds change 1, so that one is dropped: the host ends with 2
        // and 3 and never hears 1.
        const Vst2ChangeTeller::Call request (host.teller, CallKind::stateRequest);
        host.teller.change (2);
        EXPECT_EQ (host.getChanges(), std::vector { 2 });

        // Another thread's change meanwhile may be after the state was taken.
        std::thread ([&] { host.teller.change (3); }).join();
        EXPECT_EQ (host.getChanges(), std::vector { 2 });
    }

    host.teller.hostHasProcessed();
    // Change 3 makes the second entry. The delivery after it would bring out a late 1, which the
    // exact comparison then catches.
    EXPECT_TRUE (waitUntil ([&] { return host.getChanges().size() == 2; }));
    deliverPostedMessages();
    EXPECT_EQ (host.getChanges(), (std::vector { 2, 3 }));
}

TEST (Vst2ChangeTeller, PassesTheHostsOwnChangeAtOnce)
{
    ListeningHost host;
    const Vst2ChangeTeller::Call call (host.teller, CallKind::other);
    // The host was never shown to be ready and a plain call is under way, either of which would
    // make an ordinary change wait.
    const Vst2ChangeTeller::HostSetsParameter asHost (host.teller);
    host.teller.change (4);
    EXPECT_EQ (host.getChanges(), std::vector { 4 });
}

/** Hosts save, and set the parameter, on several threads at once. Each thread's own change is told at once while its
    own call lasts, and not after it has ended, in whichever order the calls end. */
TEST (Vst2ChangeTeller, TellsEachThreadsOwnChangeAtOnceOnlyWhileItsOwnCallLasts)
{
    using Span = std::variant<Vst2ChangeTeller::Call, Vst2ChangeTeller::HostSetsParameter>;

    for (const auto hostSets : { false, true })
    {
        SCOPED_TRACE (hostSets ? "the host's own change" : "a state request");
        ListeningHost host;
        // Builds the span in place on the calling thread, which matters because a span counts for
        // the thread that began it.
        const auto begin = [&] (std::optional<Span>& span)
        {
            if (hostSets)
                span.emplace (std::in_place_type<Vst2ChangeTeller::HostSetsParameter>, host.teller);
            else
                span.emplace (std::in_place_type<Vst2ChangeTeller::Call>, host.teller, CallKind::stateRequest);
        };

        // These fix the order: the second span begins, the first ends, the second thread makes its
        // change, the main thread checks, and only then the second span ends.
        std::promise<void> secondBegan, firstEnded, secondChanged, secondMayEnd;
        std::optional<Span> first, second;
        begin (first);

        std::thread secondThread (
            [&]
            {
                begin (second);
                secondBegan.set_value();
                firstEnded.get_future().wait();

                host.teller.change (1); // its own call lasts, the first thread's has ended
                secondChanged.set_value();
                secondMayEnd.get_future().wait();
                // Ended here, on the thread that began it, and not by the main thread when the
                // optional goes out of scope.
                second.reset();
            });

        secondBegan.get_future().wait();
        first.reset();
        firstEnded.set_value();
        secondChanged.get_future().wait();
        EXPECT_EQ (host.getChanges(), std::vector { 1 });
        secondMayEnd.set_value();
        secondThread.join();

        {
            // Both spans are over, so nothing may still let a change through at once: 2 waits
            // until the host has processed.
            const Vst2ChangeTeller::Call restore (host.teller, CallKind::other);
            host.teller.change (2);
            EXPECT_EQ (host.getChanges(), std::vector { 1 });
        }

        host.teller.hostHasProcessed();
        EXPECT_TRUE (waitUntil ([&] { return host.getChanges() == std::vector { 1, 2 }; }));
    }
}
} // namespace OVM::Test
