// The shell's answers, asked for without the framework's hosting code in between.

#include "EndToEnd/EachFormat.h"
#include "EndToEnd/OwnProcess.h"
#include "Lab/Vst2Interface.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
namespace
{
    // Opcodes are written as numbers here, which checks the interface header too.
    struct Vst2Shell : testing::Test
    {
        Vst2Shell()
        {
            const std::scoped_lock lock (changesMutex);
            changes.clear(); // a new instance may stand where one of an earlier test stood
        }

        struct Close
        {
            void operator() (Vst2::AEffect* effect) const { effect->dispatcher (effect, 1, 0, 0, nullptr, 0); }
        };

        using Effect = std::unique_ptr<Vst2::AEffect, Close>;

        Effect load (Vst2::VstIntPtr shellId, int version = 2400)
        {
            currentId = shellId;
            hostVersion = version;
            questions.clear();

            const auto entry = (Vst2::AEffect * (*) (Vst2::audioMasterCallback)) library.getFunction ("VSTPluginMain");
            return Effect (entry (host));
        }

        static Vst2::VstIntPtr host (Vst2::AEffect* effect, int opcode, int, Vst2::VstIntPtr, void* pointer, float)
        {
            if (effect == nullptr)
                questions.push_back (std::to_string (opcode) + (pointer != nullptr ? (const char*) pointer : ""));

            if (opcode == 0)
            {
                const std::scoped_lock lock (changesMutex);
                changes.emplace_back (effect, insideCallOnThisThread);
            }

            return opcode == 1 ? hostVersion : opcode == 2 ? currentId : 0;
        }

        /** As the host's thread that makes it, which also notes what the plug-in calls back meanwhile. */
        static Vst2::VstIntPtr call (const Effect& effect, int opcode, Vst2::VstIntPtr value = 0, float option = 0,
                                     void* pointer = nullptr)
        {
            const juce::ScopedValueSetter inside (insideCallOnThisThread, true);
            return effect->dispatcher (effect.get(), opcode, 0, value, pointer, option);
        }

        using Answer = std::pair<Vst2::VstIntPtr, std::string>;

        static Answer ask (const Effect& effect, int opcode)
        {
            char text[65] {};
            const auto number = effect->dispatcher (effect.get(), opcode, 0, 0, text, 0);
            return { number, text };
        }

        const juce::String libraryPath = Lab::PluginModule::getLibraryFile (Lab::Format::vst2).getFullPathName();
        juce::DynamicLibrary library { libraryPath };
        static inline Vst2::VstIntPtr currentId, hostVersion;
        static inline std::vector<std::string> questions;

        /** Of the parameter, which is how the plug-in tells that the project has changed: by whom, and whether
            inside a call of the host's on the thread that made it. */
        static inline std::mutex changesMutex;
        static inline std::vector<std::pair<Vst2::AEffect*, bool>> changes;
        static inline thread_local bool insideCallOnThisThread = false;
    };
} // namespace

TEST_F (Vst2Shell, ListsItsFourSubPluginsOnceForEachShellInstance)
{
    const auto shell = load (0);
    EXPECT_EQ (questions, (std::vector<std::string> { "1", "37shellCategory", "2" }));

    for (const auto kind : allKinds)
        EXPECT_EQ (ask (shell, 70), Answer (kind, subPluginNames[kind - 1]));

    EXPECT_EQ (ask (shell, 70), Answer (0, ""));
    EXPECT_EQ (ask (shell, 70), Answer (0, ""));
    EXPECT_EQ (ask (load (0), 70), Answer (1, subPluginNames[0]));
}

/** Some hosts keep one shell instance and walk it to the end. Others make a new one for each entry, walk it as far as
    that entry and keep it open, both while scanning and when they load a sub-plug-in. Either may walk again in the
    same process. */
TEST_F (Vst2Shell, ListsItsFourSubPluginsHoweverOftenAndInWhicheverWayHostsWalkTheList)
{
    constexpr size_t longestWalk = 10;
    std::vector<Answer> four;

    for (const auto kind : allKinds)
        four.emplace_back (kind, subPluginNames[kind - 1]);

    const auto walkToTheEnd = [&]
    {
        const auto shell = load (0);
        std::vector<Answer> listed;

        for (auto answer = ask (shell, 70); answer.first != 0 && listed.size() < longestWalk; answer = ask (shell, 70))
            listed.push_back (answer);

        return listed;
    };

    std::vector<Effect> keptOpen;

    const auto walkAnInstanceForEachEntry = [&]
    {
        std::vector<Answer> listed;

        for (size_t entry = 0; entry < longestWalk; ++entry)
        {
            const auto& shell = keptOpen.emplace_back (load (0));
            auto answer = ask (shell, 70);

            for (size_t step = 0; step < entry; ++step)
                answer = ask (shell, 70);

            if (answer.first == 0)
                break;

            listed.push_back (answer);
        }

        return listed;
    };

    EXPECT_EQ (walkAnInstanceForEachEntry(), four);
    EXPECT_EQ (walkAnInstanceForEachEntry(), four);
    EXPECT_EQ (walkToTheEnd(), four);
    EXPECT_EQ (walkToTheEnd(), four);
    EXPECT_EQ (walkAnInstanceForEachEntry(), four);
}

TEST_F (Vst2Shell, GivesTheSubPluginThatTheHostNames)
{
    constexpr int effectCategory = 1, shellCategory = 10;

    for (const auto& [shellId, kind, category] : { std::tuple { 0LL, SourceType::Voice, shellCategory },
                                                   { 1, SourceType::Voice, effectCategory },
                                                   { 3, SourceType::Master, effectCategory },
                                                   { 9, SourceType::Voice, effectCategory },
                                                   { 0x700000002, SourceType::Music, effectCategory } })
    {
        SCOPED_TRACE (shellId);
        const auto effect = load (shellId);

        EXPECT_EQ (ask (effect, 35).first, category);
        EXPECT_EQ (ask (effect, 45).second, subPluginNames[kind - 1]);
        EXPECT_EQ (ask (effect, 48).second, subPluginNames[kind - 1]);
        EXPECT_EQ (ask (effect, 47).second, "Dorvane");
        EXPECT_EQ (ask (effect, 49).first, 0x10101);
        EXPECT_EQ (effect->version, 0x10101);
        EXPECT_EQ (effect->uniqueID, (int) juce::ByteOrder::bigEndianInt ("Orvo"));
        EXPECT_EQ (effect->flags & (Vst2::effFlagsHasEditor | Vst2::effFlagsIsSynth), Vst2::effFlagsHasEditor);
    }
}

/** MusE crashes when a parameter's change comes before it is ready for it: while it opens an instance, which ends with
    a preparation, or restores one, from whichever thread. A host takes the change inside its state request as part of
    its save, and one after it as a change after the save. */
TEST_F (Vst2Shell, TellsTheHostOfAChangeOnlyOnceItHasProcessedAndNoCallIsUnderWayButInsideItsSave)
{
    const auto fresh = load (SourceType::Voice), played = load (SourceType::Music);
    const auto changesOf = [] (const Effect& effect, bool inside)
    {
        const std::scoped_lock lock (changesMutex);
        return std::ranges::count (changes, std::pair { effect.get(), inside });
    };

    std::array<std::array<float, 512>, 2> samples {};
    std::array channels { samples[0].data(), samples[1].data() };

    for (const auto* effect : { &fresh, &played })
    {
        call (*effect, 0);
        call (*effect, 10, 0, 48000.0f);
        call (*effect, 11, 1024);
        call (*effect, 12, 1);
    }

    played->processReplacing (played.get(), channels.data(), channels.data(), 512);
    EXPECT_TRUE (waitUntil ([&] { return changesOf (played, false) == 1; })); // of its preparation

    // Each preparation's change waits until its call has ended and then goes to the message thread, the fresh one's
    // first. So when the played one's arrives, the fresh one's would have too, if it did not wait for a block.
    call (fresh, 12, 0);
    call (fresh, 12, 1);
    call (played, 12, 0);
    call (played, 12, 1);
    EXPECT_TRUE (waitUntil ([&] { return changesOf (played, false) == 2; }));
    EXPECT_EQ (changesOf (played, true), 0);
    EXPECT_EQ (changesOf (fresh, false) + changesOf (fresh, true), 0);

    // The state request's own change comes inside it, and the state holds what waited before.
    void* chunk = nullptr;
    const auto size = call (fresh, 23, 0, 0, &chunk);
    std::string state ((const char*) chunk, (size_t) size);
    EXPECT_EQ (changesOf (fresh, true), 1);

    call (fresh, 24, (Vst2::VstIntPtr) state.size(), 0, state.data());
    call (played, 12, 0);
    call (played, 12, 1);
    EXPECT_TRUE (waitUntil ([&] { return changesOf (played, false) == 3; }));
    EXPECT_EQ (changesOf (fresh, false), 0);
    EXPECT_EQ (changesOf (fresh, true), 1);
}

/** Some hosts never resume an instance: the framework then prepares it inside the host's first block, on the audio
    thread, where a change must not come. */
TEST_F (Vst2Shell, TellsAHostThatNeverResumesItOfTheChangeOfItsPreparationOutsideItsBlock)
{
    const auto effect = load (SourceType::Voice);
    call (effect, 0);
    call (effect, 10, 0, 48000.0f);
    call (effect, 11, 512);

    std::array<std::array<float, 512>, 2> samples {};
    std::array channels { samples[0].data(), samples[1].data() };

    {
        const juce::ScopedValueSetter inside (insideCallOnThisThread, true);
        effect->processReplacing (effect.get(), channels.data(), channels.data(), 512);
    }

    const auto changesOf = [&] (bool inside)
    {
        const std::scoped_lock lock (changesMutex);
        return std::ranges::count (changes, std::pair { effect.get(), inside });
    };

    EXPECT_TRUE (waitUntil ([&] { return changesOf (false) == 1; }));
    EXPECT_EQ (changesOf (true), 0);
}

/** The host's own change of the parameter, by text as by value, is not told back to it, and leaves nothing behind that
    would swallow the change that the next state request gives inside it. */
TEST_F (Vst2Shell, TellsTheHostNothingOfItsOwnChangeByTextAndStillGivesItsNextSaveAChange)
{
    const auto effect = load (SourceType::Music);
    call (effect, 0);

    effect->setParameter (effect.get(), 0, 0.456f);
    char text[] = "0.123";
    EXPECT_EQ (call (effect, 27, 0, 0, text), 1);
    EXPECT_FLOAT_EQ (effect->getParameter (effect.get(), 0), 0.123f);
    deliverPostedMessages();

    const auto numChanges = [&]
    {
        const std::scoped_lock lock (changesMutex);
        return std::ranges::count (changes, effect.get(), &decltype (changes)::value_type::first);
    };

    EXPECT_EQ (numChanges(), 0);

    void* chunk = nullptr;
    EXPECT_GT (call (effect, 23, 0, 0, &chunk), 0);
    EXPECT_EQ (numChanges(), 1);
}

#if JUCE_LINUX // the only system where the module closes what the host has left open
/** As MusE's scanner does: it walks the list with one shell instance, opens, describes and closes each sub-plug-in with
    one of its own, and unloads the module with the shell instance still open. */
TEST_F (Vst2Shell, LeavesNoThreadRunningWhenTheHostUnloadsItWithAnInstanceStillOpen)
{
    constexpr size_t longestWalk = 10;
    std::jthread ([] {}).join(); // a sanitizer starts a thread of its own with the first one
    const auto threadsBefore = countThreads();
    std::vector<std::string> described;

    {
        auto shell = load (0);
        ASSERT_NE (shell, nullptr);

        for (auto answer = ask (shell, 70); answer.first != 0 && described.size() < longestWalk;
             answer = ask (shell, 70))
        {
            const auto subPlugin = load (answer.first);
            call (subPlugin, 0);
            described.push_back (ask (subPlugin, 45).second);
        }

        shell.release(); // never closed
    }

    EXPECT_EQ (described, std::vector<std::string> (subPluginNames.begin(), subPluginNames.end()));

    library.close();
    EXPECT_FALSE (isLoaded (libraryPath));
    EXPECT_TRUE (waitUntil ([&] { return countThreads() <= threadsBefore; }));
}
#endif

TEST_F (Vst2Shell, GivesNothingToAHostWithoutAVersion)
{
    EXPECT_EQ (load (1, 0), nullptr);
}
} // namespace OVM::Test
