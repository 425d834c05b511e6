// What hosts do to editors while audio runs. These have most to say under the sanitizers.

#include "Core/Identifiers.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/Signals.h"
#include "Support/Waiting.h"

namespace OVM::Test
{
namespace
{
    // The base class holds the module and is constructed first, so the project can be built from
    // it.
    struct Editors : EachFormat
    {
        Editors()
        {
            for (const auto kind : { SourceType::Voice, SourceType::Music, SourceType::SoundFX })
                project.addTrack (kind, noise (2, 48000, -20));

            project.repeats = 3600;
        }

        /** Plays until the action has been done to each instance that often. */
        void duringPlay (size_t rounds, const std::function<void (Lab::HostedInstance&)>& action)
        {
            const auto instances = project.getInstances();
            size_t done = 0;

            // Each progress call handles one instance in turn, so three instances and 12 rounds
            // take 36 calls. The count is checked before acting too, in case another call comes
            // after the last round. The result tells play whether to go on.
            const auto act = [&] (double)
            {
                if (done < rounds * instances.size())
                    action (*instances[done++ % instances.size()]);

                return done < rounds * instances.size();
            };

            project.play (1, { .keepAudio = false, .onProgress = act });
        }

        Lab::Project project { module };
    };
} // namespace

TEST_P (Editors, OpenAndCloseOverAndOverDuringPlay)
{
    duringPlay (12,
                [] (auto& instance)
                {
                    // Closing comes first, so from the second round on each editor has been open
                    // while the other instances had their turns.
                    instance.closeEditor();
                    instance.openEditor();

                    const auto* editor = instance.getPlugin().getActiveEditor();
                    // The size is polled, since it need not be right as soon as the editor opens.
                    EXPECT_TRUE (waitUntil ([&] { return editor->getLocalBounds() == juce::Rectangle (450, 339); }));
                });
}

TEST_P (Editors, StayOpenWhileAHostThreadRestoresStatesDuringPlay)
{
    int64 lastID = 0;

    duringPlay (8,
                [&] (auto& instance)
                {
                    instance.openEditor();

                    auto state = instance.readState();
                    // Each restore gets an ID not used before, so reading it back shows that this
                    // very state arrived and not an earlier one.
                    state.setProperty (DVT::Instance::ID, ++lastID, nullptr);
                    // The lambda borrows the local state, and the check below reads the result, so
                    // both count on the write being over when onHostThread returns.
                    onHostThread ([&] { instance.writeState (state); });

                    EXPECT_EQ ((int64) instance.readState()[DVT::Instance::ID], lastID);
                });
}

OVM_IN_EACH_FORMAT (Editors);
} // namespace OVM::Test
