/*
 * Drives a MessageThreadQueue with a worker that only records, then compares the records with the
 * order in which the steps went in. Steps enter by add or addQuickly and are done by doAll or
 * doWithin, which call back into the recorder. The first two tests stay on the test's own thread;
 * the last also adds a step from a second one.
 */
#include "Plugin/MessageThreadQueue.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace
{
    using Step = MessageThreadQueue::Step;
    using Kind = Step::Kind;

    struct Recorder : MessageThreadQueue::Worker
    {
        void doStep (const Step& step) override
        {
            done.push_back (step.kind);
            // Reads the queue from inside a step. The count includes the step being done, which
            // the queue forgets only afterwards, so a lone step records 1, not 0.
            waitingWhileDone.push_back (queue.withWaitingSteps ([] (const auto& steps) { return steps.size(); }));
        }

        void forgetStep (const Step&) override { ++numForgotten; }
        bool isExporting() const override { return exporting; }

        void addQuickly (Kind kind)
        {
            queue.addQuickly (kind, [] (juce::uint64) { return true; });
        }

        // Bound to this very object, so a recorder must not be copied or moved.
        MessageThreadQueue queue { *this };
        std::vector<Kind> done;
        std::vector<size_t> waitingWhileDone;
        int numForgotten = 0;
        bool exporting = false;
    };
} // namespace

TEST (MessageThreadQueue, DoesTheStepsInTheOrderInWhichTheyAroseAndShowsEachToASaveUntilItIsForgotten)
{
    Recorder recorder;
    recorder.queue.add (Kind::restore);
    recorder.addQuickly (Kind::handOver);
    recorder.queue.add (Kind::copyBack);
    recorder.addQuickly (Kind::detach);
    recorder.queue.add (Kind::restore);
    recorder.addQuickly (Kind::handOver);

    // A step that did not arise takes no place.
    recorder.queue.addQuickly (Kind::handOver, [] (juce::uint64) { return false; });

    EXPECT_TRUE (recorder.queue.isQuickStepWaiting());
    recorder.queue.doAll();

    EXPECT_EQ (recorder.done, (std::vector { Kind::restore, Kind::handOver, Kind::copyBack, Kind::detach, Kind::restore,
                                             Kind::handOver }));
    // Six steps wait while the first is done, and only the last itself while the last is done.
    // Forgetting a step before doing it would give 5 down to 0.
    EXPECT_EQ (recorder.waitingWhileDone, (std::vector<size_t> { 6, 5, 4, 3, 2, 1 }));
    EXPECT_EQ (recorder.numForgotten, 6);
    EXPECT_FALSE (recorder.queue.isQuickStepWaiting());
}

TEST (MessageThreadQueue, KeepsAnEndedExportForTheOneThatRunsUnlessOtherStepsWaitBehindIt)
{
    Recorder recorder;
    recorder.exporting = true;
    recorder.addQuickly (Kind::handOver);
    recorder.queue.doAll();
    EXPECT_TRUE (recorder.done.empty());

    recorder.addQuickly (Kind::handOver); // the end of the running one
    recorder.queue.doAll();
    EXPECT_TRUE (recorder.done.empty());

    // exporting is still true here, so it is the step behind them that releases both ended
    // exports, and they go ahead of it.
    recorder.queue.add (Kind::restore);
    recorder.queue.doAll();
    EXPECT_EQ (recorder.done, (std::vector { Kind::handOver, Kind::handOver, Kind::restore }));
}

TEST (MessageThreadQueue, LeavesTheWorkToTheMessageThreadWhenItsLockDoesNotComeInTime)
{
    Recorder recorder;

    // The message thread waits for the host's thread, as a host's own lock would hold it.
    std::async (std::launch::async,
                [&]
                {
                    recorder.queue.add (Kind::restore);
                    // The test's thread sits in wait() meanwhile, so this call has to give up by
                    // itself; otherwise neither thread would go on.
                    recorder.queue.doWithin (MessageThreadQueue::patience);
                })
        .wait();

    EXPECT_TRUE (recorder.done.empty());
    EXPECT_TRUE (waitUntil ([&] { return recorder.done.size() == 1; }));

    onHostThread (
        [&]
        {
            recorder.queue.add (Kind::copyBack);
            recorder.queue.doWithin (MessageThreadQueue::patience);
            EXPECT_EQ (recorder.done.size(), 2u); // at once, when the message thread is free
        });
}
} // namespace OVM::Test
