/*
 * Saves and restores whole instances through StateBlob and checks the bytes, the identity that an
 * instance takes and what it had learned. Many tests restore on a second thread while the message
 * thread is blocked, so the restores have to wait; a save made meanwhile must already tell what
 * the instance will be once they are done. The tests then let the message loop run and compare the
 * two. A restored state keeps its ID if no live instance has it, and otherwise is marked as a
 * clone, so which hosts are alive at each point matters.
 */
#include "Plugin/StateBlob.h"
#include "Support/HostedProcessor.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace OVM::Test
{
namespace
{
    const juce::Identifier roundProperty { "Test.Round" };

    /** A state of the instance that differs from the others in its round, under an ID that no instance has. */
    std::vector<juce::MemoryBlock> makeRounds (const InstanceDVT& instance, int numRounds)
    {
        std::vector<juce::MemoryBlock> blobs;

        // Counts from 1, because a missing property reads as 0 and must not pass for a round.
        for (int round = 1; round <= numRounds; ++round)
        {
            // A copy, since a ValueTree is a handle to shared data and setting properties on it
            // directly would change the live instance.
            auto state = instance.getRawTree().createCopy();
            state.setProperty (DVT::Instance::ID, 4242, nullptr).setProperty (roundProperty, round, nullptr);
            StateBlob::append (state, blobs.emplace_back());
        }

        return blobs;
    }

    int readRound (const juce::MemoryBlock& blob)
    {
        return InstanceDVT::parse (StateBlob::decode (blob.getData(), blob.getSize()))[roundProperty];
    }

    /** As in a host that holds a lock of its own around the work, while its message thread waits for that lock: the
        message loop stands still until the work is done. False when the work could not end without the loop, which is
        then run, so that the test ends. */
    template <typename Work>
    bool finishesWhileTheMessageThreadWaits (Work work)
    {
        auto done = std::async (std::launch::async, std::move (work));
        // Blocks without dispatching messages, which is what makes this thread stand still. Work
        // that needs the loop runs into the 60 seconds and gives false.
        const auto finished = done.wait_for (std::chrono::seconds (60)) == std::future_status::ready;

        while (done.wait_for (std::chrono::seconds (0)) != std::future_status::ready)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        // Rethrows here whatever the work threw on its thread.
        done.get();
        return finished;
    }

    /** Saves once, from inside the restore, when the restore puts the first child into the node. */
    struct SaveDuringRestore : juce::ValueTree::Listener
    {
        explicit SaveDuringRestore (HostedProcessor& processor) : host (processor) {}

        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override
        {
            // A listener also hears of children added deeper in the tree, so the parent is
            // compared. The check of saved keeps the first save, made when the restore has only
            // begun to fill the node.
            if (parent == host.instance.getRawTree() && ! saved.has_value())
                saved = host.save();
        }

        HostedProcessor& host;
        std::optional<juce::MemoryBlock> saved;
    };

    InstanceDVT::Identity readIdentity (const juce::MemoryBlock& blob)
    {
        const InstanceDVT saved (InstanceDVT::parse (StateBlob::decode (blob.getData(), blob.getSize())));
        return { saved.getID(), saved.getClonedFromID() };
    }

    bool isRestored (const HostedProcessor& host)
    {
        // The marker comes only from makeRounds, so a new instance lacks it until such a state has
        // been put into its tree.
        return host.instance.getRawTree().hasProperty (roundProperty);
    }

    /** What a save said of an instance, against what it holds once its waiting restores are done; and that no other
        live instance has its ID. */
    void expectSavedAsItEnded (HostedProcessor& host, const juce::MemoryBlock& saved, const std::string& which)
    {
        // Call this only when the restores are done: it compares the blob with the instance as it
        // is now, and a restore still waiting would make them differ.
        const auto identity = readIdentity (saved);
        EXPECT_EQ (identity.id, host.instance.getID()) << which;
        EXPECT_EQ (identity.clonedFromID, host.instance.getClonedFromID()) << which;
        EXPECT_EQ (readRound (saved), (int) host.instance.getRawTree()[roundProperty]) << which;
        EXPECT_EQ (GlobalData::get()->getInstancesWithID (host.instance.getID()).size(), 1u) << which;
    }

    struct PropertyRecorder : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
        {
            // A ValueTree reports a property only when its value changes, so restores show up one
            // by one only if their rounds differ.
            if (property == roundProperty)
                values.push_back (node[property]);
        }

        std::vector<int> values;
    };
} // namespace

static juce::MemoryBlock toBlob (const std::string& bytes)
{
    // Takes the length from the string, so zero bytes inside it are kept and none is added at the
    // end.
    return { bytes.data(), bytes.size() };
}

static juce::MemoryBlock saveAfterAnExport()
{
    HostedProcessor host;
    // Gives the 300 loudness values that later tests count. The host is gone on return, so the ID
    // in the blob belongs to no live instance.
    host.exportBlocks (300);
    host.prepare();
    return host.save();
}

TEST (StateBlob, IsAZlibStreamOfTheXmlAndAZeroAfterWhatTheHostHad)
{
    HostedProcessor host;
    auto blob = toBlob ("head");
    host.processor.getStateInformation (blob);
    EXPECT_EQ (std::string (blob.begin(), 4), "head");

    std::string text (100'000, 'x');
    // In: the room in text; out: the number of bytes unpacked. If the document outgrew the 100,000
    // bytes, uncompress would fail rather than cut it short.
    auto size = (uLongf) text.size();
    ASSERT_EQ (uncompress ((Bytef*) text.data(), &size, (const Bytef*) blob.begin() + 4, (uLong) blob.getSize() - 4),
               Z_OK);
    // The closing zero is part of the compressed data, so size counts it as well.
    EXPECT_EQ (text.substr (0, size), host.instance.serialize().toStdString() + '\0');
    EXPECT_TRUE (text.starts_with ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST (StateBlob, RestoresFromEachOfItsForms)
{
    const auto compressed = saveAfterAnExport();
    const auto xml = StateBlob::decode (compressed.getData(), compressed.getSize());
    const InstanceDVT saved (InstanceDVT::parse (xml));

    for (const auto& blob : { compressed, toBlob ("nozip\n" + xml.toStdString()), toBlob (xml.toStdString()) })
    {
        // Made anew for each form: if the host before it were still alive, the ID would be taken
        // and this one would become a clone.
        HostedProcessor host;
        host.restore (blob);
        EXPECT_EQ (host.instance.getID(), saved.getID());
        EXPECT_EQ (host.getPlayState(), InstancePlayState::Initial);
        EXPECT_EQ (getLoudness (host.instance).size(), 300u);
        EXPECT_TRUE (host.instance.getEffects().isEquivalentTo (saved.getEffects()));
    }
}

TEST (StateBlob, GoesThroughAFileAsPlainXml)
{
    const juce::TemporaryFile file;
    // Both are alive during the load, which is why the copy is marked as cloned from the origin
    // instead of simply taking over its ID.
    HostedProcessor origin, copy;
    origin.processor.saveStateToFile (file.getFile());
    EXPECT_EQ (file.getFile().loadFileAsString(), origin.instance.serialize());

    copy.processor.loadStateFromFile (file.getFile());
    EXPECT_EQ (copy.instance.getClonedFromID(), origin.instance.getID());
}

TEST (StateBlob, RestoresOnAHostThreadWithoutWaitingForTheMessageThreadEachInItsTurn)
{
    HostedProcessor host;
    const auto rounds = makeRounds (host.instance, 4);
    PropertyRecorder recorder;
    // Listeners belong to the ValueTree object they were added to, so this handle has to live as
    // long as the recorder is to hear anything, and the removal goes through it too.
    auto node = host.instance.getRawTree();
    node.addListener (&recorder);

    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            for (const auto& blob : rounds)
            {
                host.restore (blob);
                // The message thread is blocked, so the restore has not reached the tree yet; the
                // save has to answer from the newest state that waits.
                EXPECT_EQ (readRound (host.save()), readRound (blob));
            }
        }));

    ASSERT_TRUE (waitUntil ([&] { return recorder.values.size() == rounds.size(); }));
    // All four arrive, in order: a later restore does not replace one that still waits.
    EXPECT_EQ (recorder.values, (std::vector { 1, 2, 3, 4 }));
    EXPECT_EQ (readRound (host.save()), 4);
    EXPECT_EQ (host.instance.getID(), 4242);
    EXPECT_EQ (host.getPlayState(), InstancePlayState::Initial);
    node.removeListener (&recorder);
}

TEST (StateBlob, ASaveWhileARestoreIsUnderWayGivesTheIdentityThatTheRestoreMakes)
{
    HostedProcessor host;
    const auto round = makeRounds (host.instance, 1).front();
    auto node = host.instance.getRawTree();

    // Restored once, the state takes its own ID; restored again, it finds that ID live and marks a clone.
    for (const auto& [id, clonedFromID] : { std::pair<int64, int64> { 4242, 0 }, { 4242, 4242 } })
    {
        // New for each pass, so that saved is empty again and the second restore is probed as
        // well.
        SaveDuringRestore probe (host);
        node.addListener (&probe);
        host.restore (round);
        node.removeListener (&probe);

        ASSERT_TRUE (probe.saved.has_value());
        EXPECT_EQ (host.instance.getID(), id);
        EXPECT_EQ (host.instance.getClonedFromID(), clonedFromID);

        // The save from the middle of the restore and the one after it must agree.
        for (const auto& blob : { *probe.saved, host.save() })
        {
            EXPECT_EQ (readIdentity (blob).id, id);
            EXPECT_EQ (readIdentity (blob).clonedFromID, clonedFromID);
        }
    }
}

TEST (StateBlob, SavesTheIdentityThatRestoresWaitingInTurnWillMake)
{
    HostedProcessor host;
    auto withoutID = host.instance.getRawTree().createCopy();
    // Without an ID the restore has to make one up, and the save must name the same number before
    // the restore is done.
    withoutID.removeProperty (DVT::Instance::ID, nullptr);
    juce::MemoryBlock idless;
    StateBlob::append (withoutID, idless);
    const auto round = makeRounds (host.instance, 1).front();

    std::vector<InstanceDVT::Identity> foreseen;
    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            for (const auto& blob : { round, round, idless })
            {
                host.restore (blob);
                foreseen.push_back (readIdentity (host.save()));
            }
        }));

    ASSERT_EQ (foreseen.size(), 3u);
    // The idless state was restored last, so its ID shows that all three restores are done.
    ASSERT_TRUE (waitUntil ([&] { return host.instance.getID() == foreseen[2].id; }));
    EXPECT_EQ (foreseen[0].id, 4242);
    EXPECT_EQ (foreseen[0].clonedFromID, 0);
    EXPECT_EQ (foreseen[1].id, 4242);
    EXPECT_EQ (foreseen[1].clonedFromID, 4242);
    // The third ID is new: neither the 4242 that the instance has by then nor empty.
    EXPECT_NE (foreseen[2].id, 4242);
    EXPECT_GT (foreseen[2].id, 0);
    EXPECT_EQ (host.instance.getID(), foreseen[2].id);
    EXPECT_EQ (host.instance.getClonedFromID(), foreseen[2].clonedFromID);
}

TEST (StateBlob, InstancesRestoredFromOneStateWhileTheMessageThreadWaitsSaveTheIdentitiesThatTheyEndWith)
{
    HostedProcessor first, second, third;
    const auto state = makeRounds (first.instance, 1).front();
    std::array<juce::MemoryBlock, 3> saved;

    // The two restores come on two host threads at once; the one that comes second becomes the clone.
    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            auto other = std::async (std::launch::async, [&] { second.restore (state); });
            first.restore (state);
            // Both restores must have been handed in before either host is saved, as only then is
            // it settled which of them came second.
            other.get();
            saved[0] = first.save();
            saved[1] = second.save();
        }));

    // Restored at once, while the other two still wait.
    third.restore (state);
    saved[2] = third.save();
    deliverPostedMessages();

    for (auto* host : { &first, &second })
        ASSERT_TRUE (waitUntil ([&] { return isRestored (*host); }));

    // Each check also demands that the ID has a single owner, so the three end with three
    // different IDs.
    expectSavedAsItEnded (first, saved[0], "first");
    expectSavedAsItEnded (second, saved[1], "second");
    expectSavedAsItEnded (third, saved[2], "third");
    // Either first or second keeps 4242, depending on which thread was quicker; the test leaves
    // open which.
    EXPECT_EQ (GlobalData::get()->getInstancesWithID (4242).size(), 1u);
    // Third was restored after both others, so it is a clone whichever of them came first.
    EXPECT_EQ (third.instance.getClonedFromID(), 4242);
}

TEST (StateBlob, ACopyWhoseOriginGoesBeforeItsRestoreIsDoneSavesTheIdentityThatItEndsWith)
{
    auto origin = std::make_unique<HostedProcessor>();
    HostedProcessor copy;
    // Runs on the message thread and is done at once, so the origin really holds 4242 when the
    // copy is restored.
    origin->restore (makeRounds (origin->instance, 1).front());
    const auto originState = origin->save();
    juce::MemoryBlock saved;

    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            copy.restore (originState);
            saved = copy.save();
        }));

    // The loop has not run since the copy's restore, so the origin goes while that restore still
    // waits. The copy was saved as a clone and must stay one, although 4242 is free by the time
    // its turn comes.
    origin.reset();
    deliverPostedMessages();
    ASSERT_TRUE (waitUntil ([&] { return isRestored (copy); }));
    expectSavedAsItEnded (copy, saved, "copy");

    // A new instance from the same state takes the ID that nobody has now.
    HostedProcessor reopened;
    reopened.restore (originState);
    EXPECT_EQ (reopened.instance.getID(), 4242);
    EXPECT_EQ (reopened.instance.getClonedFromID(), 0);
}

TEST (StateBlob, AnIdThatAWaitingRestoreGaveIsFreeOnceTheInstanceHasMovedOn)
{
    HostedProcessor moved, reopened;
    const auto state = makeRounds (moved.instance, 1).front();
    // The same state under the ID 77, so that the second restore takes the instance away from
    // 4242.
    auto elsewhere = InstanceDVT::parse (StateBlob::decode (state.getData(), state.getSize()));
    elsewhere.setProperty (DVT::Instance::ID, 77, nullptr);
    juce::MemoryBlock other;
    StateBlob::append (elsewhere, other);

    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            moved.restore (state);
            moved.restore (other);
        }));

    ASSERT_TRUE (waitUntil ([&] { return moved.instance.getID() == 77; }));
    // Were 4242 still held for the restore that gave it, this instance would come out as a clone.
    reopened.restore (state);
    EXPECT_EQ (reopened.instance.getID(), 4242);
    EXPECT_EQ (reopened.instance.getClonedFromID(), 0);
}

TEST (StateBlob, ARestoreThatWaitsGoesWithItsInstance)
{
    auto other = std::make_unique<HostedProcessor>();
    auto host = std::make_unique<HostedProcessor>();
    const auto rounds = makeRounds (host->instance, 2);
    EXPECT_TRUE (finishesWhileTheMessageThreadWaits (
        [&]
        {
            for (const auto& blob : rounds)
                host->restore (blob);
        }));

    host.reset();
    // Gives anything still posted for the destroyed instance the chance to run, which must have no
    // effect.
    deliverPostedMessages();

    // The ID that it was to give is free again.
    other->restore (rounds.front());
    EXPECT_EQ (other->instance.getID(), 4242);
    EXPECT_EQ (other->instance.getClonedFromID(), 0);

    other.reset();
    // The shared data goes with the last instance. That is why both hosts are held by pointers
    // here and can be destroyed before the end of the test.
    EXPECT_EQ (GlobalData::getIfExists(), nullptr);
}

TEST (StateBlob, ADamagedOneLeavesWhatWasLearned)
{
    HostedProcessor host;
    auto truncated = saveAfterAnExport();
    host.restore (truncated);
    truncated.setSize (truncated.getSize() / 2);

    // A whole document, followed by more than 2 GiB of zero bytes.
    juce::MemoryBlock bomb;
    {
        // The inner scope matters: the compressor is destroyed first and writes out its remainder,
        // then the stream trims the block to what was written. bomb is complete only after that.
        juce::MemoryOutputStream stream (bomb, false);
        juce::GZIPCompressorOutputStream compressor (stream, 1);
        compressor << "<Global.Instance/>";
        const juce::MemoryBlock mebibyte (1 << 20, true);

        // 2048 times 1 MiB is 2 GiB, and the document in front takes it past that.
        for (int i = 0; i < 2048; ++i)
            compressor << mebibyte;
    }

    // In turn: nothing at all, a prefix without a document, XML that breaks off inside a UTF-8
    // character, half a compressed stream, and the huge one.
    for (const auto& blob : { juce::MemoryBlock(), toBlob ("nozip\n"), toBlob ("<a b='\xf0"), truncated, bomb })
    {
        // The same host takes them all, so the 300 values restored at the start have to survive
        // every one.
        host.restore (blob);
        EXPECT_EQ (getLoudness (host.instance).size(), 300u) << blob.getSize();
    }
}
} // namespace OVM::Test
