#include "Core/Clock.h"
#include "Plugin/DirtyStateParameter.h"
#include "Plugin/StateBlob.h"
#include "Support/HostedProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace OVM::Test
{
using namespace InstancePlayState;

namespace
{
    struct ScopedHost : juce::ScopedValueSetter<Host>
    {
        explicit ScopedHost (int type, const juce::String& path = "/apps/editor")
            : ScopedValueSetter (
                Host::current(),
                { juce::File::getCurrentWorkingDirectory().getChildFile ("." + path).getFullPathName(), type, {} })
        {
        }
    };
} // namespace

TEST (HostRule, HidesEachFormatFromTheHostsThatShouldUseTheOther)
{
    const std::vector<std::tuple<int, const char*, bool, bool>> cases {
        { 0, "/apps/editor", false, false },
        { 0, "/apps/tavell brindlow pro 2026/editor", true, false },
        { 0, "/apps/Tavell Sondrix", true, false },
        { 0, "/apps/KESTRANE HALVERN/editor", false, true },
        { Host::tavellBrindlowPro, "/apps/editor", true, false },
        { Host::tavellSondrix, "/apps/editor", true, false },
        { Host::kestraneHalvern, "/apps/editor", false, true },
        { Host::kestraneHalvern, "/apps/Tavell Sondrix/my-orvolab", false, false },
        { 0, "/OrvoLab/Tavell Sondrix/editor", true, false },
    };

    for (const auto& [type, path, hidesVst2, hidesVst3] : cases)
    {
        const ScopedHost host (type, path);
        EXPECT_EQ (SmartAudioProcessor::pluginShouldHideForScanner (juce::AudioProcessor::wrapperType_VST), hidesVst2)
            << type << path;
        EXPECT_EQ (SmartAudioProcessor::pluginShouldHideForScanner (juce::AudioProcessor::wrapperType_VST3), hidesVst3)
            << type << path;
    }
}

TEST (DirtyHints, ComeFromActivationSavingAndAudibleChanges)
{
    HostedProcessor host;
    deliverPostedMessages();
    host.numHints = 0;

    host.processor.prepareToPlay (44100.0, 256, false);
    EXPECT_EQ (host.numHints, 0);
    EXPECT_EQ (host.getPlayState(), Initial);
    EXPECT_EQ (CurrentDataDVT (host.instance.getCurrentData()).sampleRate.get(), 44100);

    host.prepare();
    host.save();
    EXPECT_EQ (host.numHints, 2);

    host.play (400, 512, 0.01f);
    EXPECT_TRUE (waitUntil ([&] { return host.numHints > 2; }));

    const ScopedHost sondrix (Host::tavellSondrix);
    HostedProcessor quiet;
    quiet.save();
    EXPECT_EQ (quiet.numHints, 0);
}

/** Some hosts make each hint a step that the user can undo. */
TEST (DirtyHints, TellOfWhatIsLearnedOnlyWhereTheHostHasHeardOfNoChangeSinceItsLastSave)
{
    HostedProcessor host;
    auto effect = host.instance.getEffects().getChild (0);
    ASSERT_TRUE (effect.isValid());
    deliverPostedMessages();
    host.numHints = 0;
    int64 stamp = 1;

    const auto learn = [&] { effect.setProperty (DVT::AudioEffect::LastAudibleUpdate, ++stamp, nullptr); };

    const std::vector<std::tuple<const char*, std::function<void()>, int>> steps {
        { "learned", learn, 1 },
        { "learned again", learn, 0 },
        { "saved", [&] { host.save(); }, 1 },
        { "learned after the save", learn, 1 },
        { "learned again", learn, 0 },
        { "prepared", [&] { host.prepare(); }, 1 },
        { "learned", learn, 0 },
        { "saved", [&] { host.save(); }, 1 },
        // Some hosts pay no heed to changes while they load a project.
        { "prepared", [&] { host.prepare(); }, 1 },
        { "learned after a preparation", learn, 1 },
        { "learned again", learn, 0 },
    };

    for (const auto& [name, step, hints] : steps)
    {
        const int before = host.numHints;
        step();
        EXPECT_EQ (host.numHints - before, hints) << name;
    }
}

TEST (DirtyHints, AlwaysMoveTheParameter)
{
    HostedProcessor host;
    ASSERT_EQ (host.processor.getParameters().size(), 1);
    const auto& parameter = dynamic_cast<DirtyStateParameter&> (*host.processor.getParameters()[0]);
    EXPECT_EQ (parameter.paramID, "SvSP");
    EXPECT_FALSE (parameter.isAutomatable());

    for (int i = 0; i < 10'000; ++i)
    {
        const auto before = parameter.get();
        host.processor.hintHostDirty();
        ASSERT_GE (std::abs (parameter.get() - before), 0.001f);
    }
}

TEST (PlayStates, NoChangeIsLostWhileTheMessageThreadIsBusy)
{
    HostedProcessor host;
    std::vector<State> states;
    host.instance.setOnPropertyChanged ([&] { states.push_back (host.getPlayState()); }, DVT::Instance::PlayState);

    std::thread (
        [&]
        {
            host.prepare (false, 16, 96000.0);
            host.play (5000, 16);
            host.processor.releaseResources();
        })
        .join();

    EXPECT_TRUE (waitUntil ([&] { return host.getPlayState() == Release; }));
    EXPECT_EQ (states, (std::vector { Prepare, ProcessRealTime, Release }));
    EXPECT_EQ (CurrentDataDVT (host.instance.getCurrentData()).sampleRate.get(), 96000);
}

TEST (PlayStates, AnExportStartsWhileTheHostKeepsItsMessageThreadWaiting)
{
    HostedProcessor host;
    std::thread ([&] { host.exportBlocks (20); }).join();

    host.prepare();
    EXPECT_EQ (getLoudness (host.instance).size(), 20u);
}

TEST (PlayStates, CallsPostedForADestroyedInstanceAreHarmless)
{
    {
        HostedProcessor host;
        std::thread ([&] { host.prepare (false, 512, 44100.0); }).join();
    }

    deliverPostedMessages();
    EXPECT_EQ (GlobalData::getIfExists(), nullptr);
}

TEST (RenderClones, CopyTheirExportBackIntoTheOriginUnlessItWasTooShort)
{
    // 24 blocks are one and a half look-aheads.
    for (const auto& [hostType, numBlocks, numCopied, lastState] :
         { std::tuple { Host::tavellBrindlowPro, 24, 24, Release },
           { Host::tavellBrindlowPro, 23, 1, ReleaseTooShortNonRealTimeBrindlowClone },
           { Host::tavellSondrix, 23, 23, Release },
           { Host::tavellSondrix, 0, 1, Release },
           { Host::kestraneHalvern, 24, 1, Release } })
    {
        const ScopedHost hostProgram (hostType);
        HostedProcessor origin, clone;
        const auto originID = origin.instance.getID();

        clone.restore (origin.save());
        onHostThread ([&] { clone.exportBlocks (numBlocks); });
        EXPECT_TRUE (waitUntil ([&] { return clone.getPlayState() == lastState; }));

        HostedProcessor reopened;
        reopened.restore (origin.save());
        EXPECT_EQ ((int) getLoudness (reopened.instance).size(), numCopied) << hostType << " " << numBlocks;
        EXPECT_EQ (origin.instance.getID(), originID);
        EXPECT_EQ (origin.instance.getClonedFromID(), 0);
    }
}

TEST (RenderClones, ACopyThatPlaysBecomesAnInstanceOfItsOwn)
{
    for (const auto& [hostType, staysClone] : { std::pair { Host::tavellSondrix, false }, { 0, true } })
    {
        const ScopedHost hostProgram (hostType);
        HostedProcessor origin, copy;
        copy.restore (origin.save());
        copy.prepare();
        EXPECT_EQ (copy.instance.getClonedFromID() != 0, staysClone);
        EXPECT_EQ (copy.getPlayState(), Prepare);

        // Where clones export, an ordinary instance that is prepared offline does not say so.
        origin.prepare (true);
        EXPECT_EQ (origin.getPlayState(), staysClone ? Prepare : Initial);
    }
}
} // namespace OVM::Test

namespace OVM::Test
{
namespace
{
    /** Runs the function on a thread of the host's while the message thread waits for it, as a host's own lock would
        hold it. False when the function has not come back within a minute; it is let finish all the same. */
    bool callWhileMessageThreadIsHeld (std::function<void()> function)
    {
        auto called = std::async (std::launch::async, std::move (function));
        const auto cameBack = called.wait_for (std::chrono::minutes (1)) == std::future_status::ready;
        onHostThread ([&] { called.wait(); });
        return cameBack;
    }

    /** A copy of the origin's state that the host has prepared offline, and that has rendered 24 blocks. */
    void renderThroughAClone (HostedProcessor& origin, HostedProcessor& clone)
    {
        clone.restore (origin.save());
        clone.position = 0;
        clone.prepare (true);
        clone.play (24);
    }

    int64 getSavedClonedFromID (HostedProcessor& instance)
    {
        const auto blob = instance.save();
        return InstanceDVT (InstanceDVT::parse (StateBlob::decode (blob.getData(), blob.getSize()))).getClonedFromID();
    }
} // namespace

TEST (RenderClones, ExportAndPlayWhileTheHostHoldsTheMessageThreadAndLoseNothing)
{
    for (const auto hostType : { Host::tavellBrindlowPro, Host::tavellSondrix })
    {
        SCOPED_TRACE (hostType);
        const ScopedHost hostProgram (hostType);
        HostedProcessor origin, clone, copy;
        const auto originID = origin.instance.getID();
        const auto state = origin.save();

        // A restore, an export through the clone, and a copy that plays: each waits for the message thread only
        // briefly.
        EXPECT_TRUE (callWhileMessageThreadIsHeld (
            [&]
            {
                clone.restore (state);
                clone.exportBlocks (24);
                copy.restore (state);
                copy.prepare();
                EXPECT_EQ (getSavedClonedFromID (copy), 0); // as it will be
            }));

        EXPECT_TRUE (waitUntil ([&] { return clone.getPlayState() == Release && copy.getPlayState() == Prepare; }));
        HostedProcessor reopened;
        reopened.restore (origin.save());
        EXPECT_EQ (getLoudness (reopened.instance).size(), 24u); // the clone's export went back to its origin
        EXPECT_EQ (origin.instance.getID(), originID);
        EXPECT_EQ (clone.instance.getClonedFromID(), originID);
        EXPECT_EQ (copy.instance.getClonedFromID(), 0);
        EXPECT_NE (copy.instance.getID(), originID);
    }
}
TEST (RenderClones, ACloneThatTheHostDestroysBeforeTheMessageThreadIsFreeStillCopiesBack)
{
    const ScopedHost hostProgram (Host::tavellBrindlowPro);
    HostedProcessor origin;
    auto clone = std::make_unique<HostedProcessor>();
    clone->restore (origin.save());

    // Destroyed before the message thread has delivered what the export left for it.
    auto exported = std::async (std::launch::async, [&] { clone->exportBlocks (24); });
    ASSERT_EQ (exported.wait_for (std::chrono::minutes (1)), std::future_status::ready);
    clone.reset();

    HostedProcessor reopened;
    reopened.restore (origin.save());
    EXPECT_EQ (getLoudness (reopened.instance).size(), 24u);
}

TEST (PlayStates, ExportsThatFollowOneAnotherWhileTheMessageThreadIsHeldAreLearnedInTheirOrder)
{
    HostedProcessor host;

    EXPECT_TRUE (callWhileMessageThreadIsHeld (
        [&]
        {
            host.exportBlocks (30);
            host.prepare();
            host.position = 0;
            host.prepare (true);
            host.play (10, 512, 0.0f); // the second export, silent where the first was not
            host.processor.releaseResources();
            host.prepare();
        }));

    EXPECT_TRUE (waitUntil ([&] { return getLoudness (host.instance).size() == 30u; }));
    const auto loudness = getLoudness (host.instance);

    for (const auto& [start, db] : loudness)
        EXPECT_EQ (db == -100, start < 10 * 512) << start;
}
TEST (PlayStates, AnExportAndARestoreThatWaitForTheMessageThreadKeepTheirOrder)
{
    HostedProcessor other;
    const auto otherProject = other.save(); // its analysis has the seed block only

    {
        // The restore first: the export that follows it is learned into the restored project.
        HostedProcessor host;
        EXPECT_TRUE (callWhileMessageThreadIsHeld (
            [&]
            {
                host.restore (otherProject);
                host.exportBlocks (24);
                host.prepare();
            }));

        EXPECT_TRUE (waitUntil ([&] { return getLoudness (host.instance).size() == 24u; }));
    }

    {
        // The export first: the restore that follows it replaces what the export has learned.
        HostedProcessor host;
        auto exported = std::async (std::launch::async,
                                    [&]
                                    {
                                        host.exportBlocks (24);
                                        host.prepare();
                                    });
        ASSERT_EQ (exported.wait_for (std::chrono::minutes (1)), std::future_status::ready);

        host.restore (otherProject);
        deliverPostedMessages();
        host.play (1);
        EXPECT_TRUE (waitUntil ([&] { return host.getPlayState() == ProcessRealTime; }));
        EXPECT_FALSE (getLoudness (host.instance).contains (512));
    }
}

TEST (RenderClones, CopyBackEveryExportAlsoWhenBlocksEndItOrTheNextBeginsOrARestoreComesBeforeTheMessageThreadIsFree)
{
    {
        // The blocks end the export, as some hosts tell of it; the release comes after.
        const ScopedHost hostProgram (Host::tavellBrindlowPro);
        HostedProcessor origin, clone;
        renderThroughAClone (origin, clone);
        clone.processor.setNonRealtime (false);
        clone.play (1);
        clone.processor.releaseResources();

        EXPECT_TRUE (waitUntil ([&] { return getLoudness (origin.instance).size() == 24u; }));
        EXPECT_EQ (clone.instance.getClonedFromID(), origin.instance.getID());
    }

    {
        // The next export begins before the message thread has copied the first back.
        const ScopedHost hostProgram (Host::tavellSondrix);
        HostedProcessor origin, clone;
        const auto state = origin.save();

        EXPECT_TRUE (callWhileMessageThreadIsHeld (
            [&]
            {
                clone.restore (state);
                clone.exportBlocks (24);
                clone.position = 0;
                clone.prepare (true);
                clone.play (10, 512, 0.0f);
            }));

        EXPECT_TRUE (waitUntil ([&] { return getLoudness (origin.instance).size() == 24u; }));
        clone.processor.releaseResources();

        EXPECT_TRUE (waitUntil (
            [&]
            {
                const auto loudness = getLoudness (origin.instance);
                return loudness.size() == 24u && loudness.at (0) == -100 && loudness.at (23 * 512) != -100;
            }));
    }

    {
        // The clone is restored again between two exports.
        const ScopedHost hostProgram (Host::tavellSondrix);
        HostedProcessor origin, clone;
        const auto state = origin.save();

        EXPECT_TRUE (callWhileMessageThreadIsHeld (
            [&]
            {
                clone.restore (state);
                clone.exportBlocks (10);
                clone.restore (state);
                clone.exportBlocks (24);
            }));

        EXPECT_TRUE (waitUntil ([&] { return getLoudness (origin.instance).size() == 24u; }));
    }
}
} // namespace OVM::Test

namespace OVM::Test
{
namespace
{
    /** An export that the host prepares, or that only its blocks tell of. */
    void beginExport (HostedProcessor& host, bool flagged)
    {
        host.position = 0;
        host.processor.setNonRealtime (true);

        if (! flagged)
            host.prepare (true);
    }

    /** The way back, which a host that flags its blocks takes with its transport stopped. */
    void comeBack (HostedProcessor& host, bool flagged)
    {
        if (flagged)
        {
            host.processor.setNonRealtime (false);
            host.playing = false;
            host.play (1, 512, 0.0f);
            host.playing = true;
            return;
        }

        host.processor.releaseResources();
        host.prepare();
    }

    /** Both export, and the music comes back first, learning from its own export alone. */
    void exportBothAndBringTheMusicBack (HostedProcessor& voice, HostedProcessor& music)
    {
        for (auto* host : { &voice, &music })
        {
            host->position = 0;
            host->prepare (true);
            host->play (200);
        }

        music.processor.releaseResources();
        music.prepare();
    }

    void exportAndComeBack (HostedProcessor& host, int numBlocks, bool flagged)
    {
        beginExport (host, flagged);
        host.play (numBlocks);
        comeBack (host, flagged);
    }

    juce::MemoryBlock projectWithoutAnalysis()
    {
        return HostedProcessor().save();
    }
} // namespace

TEST (PlayStates, EachExportIsLearnedInItsOwnPlaceAmongTheRestoresWhileTheMessageThreadIsHeld)
{
    const auto otherProject = projectWithoutAnalysis();

    for (const auto flagged : { false, true })
    {
        HostedProcessor host;
        EXPECT_TRUE (callWhileMessageThreadIsHeld (
            [&]
            {
                exportAndComeBack (host, 10, flagged);
                host.restore (otherProject);
                exportAndComeBack (host, 24, flagged); // learned into the restored project
            }));

        EXPECT_TRUE (waitUntil ([&] { return getLoudness (host.instance).size() == 24u; })) << flagged;
    }
}

TEST (PlayStates, NothingThatFollowsAnExportsEndIsHeardBeforeItsAnalysisIsInTheTree)
{
    HostedProcessor host;
    std::vector<std::pair<State, size_t>> heard; // with the number of blocks learned by then
    host.instance.setOnPropertyChanged (
        [&] { heard.emplace_back (host.getPlayState(), getLoudness (host.instance).size()); },
        DVT::Instance::PlayState);

    // A second export ends before the message thread has handed the first over.
    EXPECT_TRUE (callWhileMessageThreadIsHeld (
        [&]
        {
            exportAndComeBack (host, 24, false);
            exportAndComeBack (host, 10, false);
        }));

    const std::vector<std::pair<State, size_t>> expected { { Prepare, 1 },  { ProcessNonRealTime, 1 },  { Release, 1 },
                                                           { Prepare, 24 }, { ProcessNonRealTime, 24 }, { Release, 24 },
                                                           { Prepare, 24 } };
    EXPECT_TRUE (waitUntil ([&] { return heard.size() >= expected.size(); }));
    EXPECT_EQ (heard, expected);
}

TEST (Saving, ASaveAtOnceAfterAnExportHoldsWhatItTaughtAsTheWaitingStepsWillLeaveIt)
{
    const auto otherProject = projectWithoutAnalysis();

    enum class Then
    {
        comeBack,
        goOnExporting,
        restore,
        restoreAndExportAgain
    };

    for (const auto& [then, numLearned] : { std::pair { Then::comeBack, 24 },
                                            { Then::goOnExporting, 24 },
                                            { Then::restore, 1 },
                                            { Then::restoreAndExportAgain, 10 } })
    {
        for (const auto flagged : { false, true })
        {
            HostedProcessor host;
            juce::MemoryBlock saved;

            EXPECT_TRUE (callWhileMessageThreadIsHeld (
                [&]
                {
                    beginExport (host, flagged);
                    host.play (24);

                    if (then != Then::goOnExporting)
                        comeBack (host, flagged);

                    if (then == Then::restore || then == Then::restoreAndExportAgain)
                        host.restore (otherProject);

                    if (then == Then::restoreAndExportAgain)
                        exportAndComeBack (host, 10, flagged);

                    saved = host.save();
                }));

            HostedProcessor reopened;
            reopened.restore (saved);
            EXPECT_EQ ((int) getLoudness (reopened.instance).size(), numLearned)
                << (int) then << (flagged ? " flagged" : " prepared");
        }
    }
}
} // namespace OVM::Test

namespace OVM::Test
{
static juce::ValueTree readSavedEffects (const juce::MemoryBlock& blob)
{
    return InstanceDVT::parse (StateBlob::decode (blob.getData(), blob.getSize()))
        .getChildWithName (DVT::Instance::Effects);
}

TEST (Saving, ASaveAtOnceHoldsTheCurvesThatTheVoicesExportTaughtTheMusic)
{
    for (const auto endedByBlocks : { false, true })
    {
        HostedProcessor voice (SourceType::Voice), music (SourceType::Music);

        // Then the voice comes back, whose analysis waits for the message thread.
        exportBothAndBringTheMusicBack (voice, music);
        const auto musicBefore = readSavedEffects (music.save());

        if (endedByBlocks)
        {
            // On the host's audio thread, which leaves the hand-over to the timer. It has not come round yet when the
            // host saves the music alone, so the music's save does the voice's waiting work.
            auto ended = std::async (std::launch::async, [&] { comeBack (voice, true); });
            ASSERT_EQ (ended.wait_for (std::chrono::minutes (1)), std::future_status::ready);
        }
        else
        {
            // The host holds the message thread while it comes back, and asks for each state in turn.
            EXPECT_TRUE (callWhileMessageThreadIsHeld (
                [&]
                {
                    voice.processor.releaseResources();
                    voice.prepare();
                }));

            voice.save();
        }

        EXPECT_FALSE (readSavedEffects (music.save()).isEquivalentTo (musicBefore)) << endedByBlocks;
    }
}

TEST (Saving, ASaveOfTheOriginAtOnceHoldsWhatItsRenderCloneExported)
{
    const ScopedHost hostProgram (Host::tavellBrindlowPro);

    for (const auto endedByBlocks : { true, false })
    {
        for (const auto heldThroughout : { false, true })
        {
            HostedProcessor origin, clone;
            renderThroughAClone (origin, clone);

            // The blocks end the export, and the clone learns from it; else the release ends it, and the export's
            // hand-over waits before the copy-back.
            if (endedByBlocks)
            {
                comeBack (clone, true);
                ASSERT_TRUE (waitUntil ([&] { return getLoudness (clone.instance).size() == 24u; }));
            }

            // The host saves the origin on another thread of its own while it holds the message thread, and frees it
            // only once the save is done, which then has not had the message lock.
            std::future<juce::MemoryBlock> saved;
            EXPECT_TRUE (callWhileMessageThreadIsHeld (
                [&]
                {
                    clone.processor.releaseResources();
                    saved = std::async (std::launch::async, [&] { return origin.save(); });

                    if (heldThroughout)
                        saved.wait();
                }));

            HostedProcessor reopened;
            reopened.restore (saved.get());
            EXPECT_EQ (getLoudness (reopened.instance).size(), 24u)
                << (endedByBlocks ? "ended by blocks" : "ended by the release")
                << (heldThroughout ? ", held throughout" : "");
        }
    }
}

/** A save that does the waiting work of an export learns, and tells of it inside the host's state request, which some
    hosts take as part of their save. What is learned after it is still to be told. */
TEST (DirtyHints, WhatIsLearnedAfterASaveThatDidTheWaitingWorkIsToldToo)
{
    HostedProcessor voice (SourceType::Voice), music (SourceType::Music);
    exportBothAndBringTheMusicBack (voice, music);
    music.save();

    // The voice's hand-over is left to the timer, which has not come round when the host saves the music.
    auto ended = std::async (std::launch::async, [&] { comeBack (voice, true); });
    ASSERT_EQ (ended.wait_for (std::chrono::minutes (1)), std::future_status::ready);

    const int beforeSave = music.numHints;
    music.save();
    ASSERT_EQ (music.numHints - beforeSave, 2) << "the save's own, and one of what its waiting work taught the music";

    const int afterSave = music.numHints;
    music.instance.getEffects().getChild (0).setProperty (DVT::AudioEffect::LastAudibleUpdate, Clock::now(), nullptr);
    EXPECT_EQ (music.numHints - afterSave, 1);
}
} // namespace OVM::Test
