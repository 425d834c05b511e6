/*
 * Feeds a StatusHistory with sequences of play states, audible updates and waits, and checks the
 * status that it reports at the end. The time is passed in with each call, so hours of waiting
 * cost nothing and the limits can be hit to the millisecond. Both tests go through statusAfter and
 * differ in what they compare: the age in the text, or the verdict on an export.
 */
#include "Editor/OrvoLookAndFeel.h"
#include "Editor/StatusHistory.h"

#include <gtest/gtest.h>

#include <variant>

namespace OVM
{
using namespace InstancePlayState;
using Look = OrvoLookAndFeel;

namespace
{
    constexpr int64 start = 1'700'000'000'000;

    /** A play state, an audible update, or a wait. */
    struct Update
    {
    };
    using Step = std::variant<State, Update, std::chrono::milliseconds>;

    StatusHistory::Status statusAfter (const std::vector<Step>& steps)
    {
        StatusHistory history;
        auto now = start;

        for (const auto& step : steps)
        {
            // A wait merely moves the time on. An event moves it by one millisecond first, so no
            // two events share a time and their order stays clear.
            if (const auto* wait = std::get_if<std::chrono::milliseconds> (&step))
                now += wait->count();
            else if (const auto* state = std::get_if<State> (&step))
                history.reportPlayState (*state, ++now);
            else
                history.reportAudibleUpdate (++now);
        }

        return history.getStatus (now);
    }
} // namespace

using namespace std::chrono_literals;

TEST (StatusHistory, TellsTheAgeOfTheLastUpdate)
{
    // An age rounds up only shortly before the next unit: 110 s is 1.83 minutes and stays at 1,
    // while 117 s is 1.95 and gives 2. Likewise 54 min stays in minutes and 55 min is already an
    // hour.
    const std::pair<std::chrono::milliseconds, const char*> cases[] = { { 2500ms, "<1 min" }, { 60s, "1 min" },
                                                                        { 110s, "1 min" },    { 117s, "2 min" },
                                                                        { 54min, "54 min" },  { 55min, "1 hr" },
                                                                        { 113min, "1 hr" },   { 115min, "2 hr" } };

    for (const auto& [age, text] : cases)
        EXPECT_EQ (statusAfter ({ Update(), age }).text, "Updated Analysis " + juce::String (text) + " ago.");
}

TEST (StatusHistory, JudgesAnExportByTheUpdatesThatItCaused)
{
    using Shown = std::pair<juce::String, juce::Colour>;
    const auto idle = Look::BackgroundColorSecondary;
    const Shown incomplete { "Export has incomplete Analysis.\nAnalysis is updated accordingly.",
                             Look::MeterColorHigh };
    const Shown successful { "Export successful.\nThanks for using Orvomix!", Look::MeterColorLow };
    const juce::String updated = "Updated Analysis <1 min ago.\n";
    constexpr auto Export = ProcessNonRealTime, Play = ProcessRealTime;
    constexpr auto TooShort = ReleaseTooShortNonRealTimeBrindlowClone;

    // An update counts against an export while it runs or after its Release, but not once Initial
    // or Play has followed. Of two running exports, the verdict waits for the second Release. Time
    // alone does not remove a result, as "update during" shows after an hour. It gives way once an
    // update made after Play is 15 s old; at 14 s it still stands.
    const std::tuple<const char*, std::vector<Step>, Shown> cases[] = {
        { "nothing yet", { Play }, { "I'm all ears!", idle } },
        { "fresh update", { Update(), 2499ms }, { "Updating Analysis ...", Look::TextColor } },
        { "running", { Export, Update() }, { "Generating Export ...", idle } },
        { "clean", { Update(), Export, Release, 1h }, successful },
        { "update during", { Export, Update(), Release, Play, 1h }, incomplete },
        { "update after the end", { Export, Release, Update(), 1h }, incomplete },
        { "update by a restore", { Export, Release, Initial, Update() }, successful },
        { "second export", { Export, Update(), Release, Export, Release }, successful },
        { "two instances", { Export, Update(), Export, Release, Release }, incomplete },
        { "first one too short", { Export, TooShort }, incomplete },
        { "later one too short", { Export, Release, Export, TooShort }, successful },
        { "result stays", { Export, Play, Update(), 14s }, successful },
        { "long after", { Export, Play, Update(), 15s }, { updated + "Last Export was successful.", idle } },
        { "long after a bad one",
          { Export, Update(), Play, Update(), 15s },
          { updated + "Last Export was incomplete.", Look::MeterColorMid } },
    };

    for (const auto& [name, steps, shown] : cases)
    {
        const auto status = statusAfter (steps);
        EXPECT_EQ (status.text, shown.first) << name;
        EXPECT_EQ (status.frameColour, shown.second) << name;
        // The flag goes with the full verdict, so the later reminder "Last Export was incomplete."
        // no longer sets it.
        EXPECT_EQ (status.reportsIncompleteExport, shown == incomplete) << name;
    }
}
} // namespace OVM
