/*
 * Turns play states and analysis updates into one status text with a frame colour. The two report
 * methods only record flags, times and results, and getStatus() derives the status from them for a
 * given moment, so the text can change with time alone. Its checks run from most to least urgent,
 * and the first match wins.
 */
#include "Editor/StatusHistory.h"

#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
constexpr int64 exportResultShownMs = 15'000;
constexpr int64 updatingShownMs = 2'500;

static juce::String describeAge (int64 milliseconds)
{
    const auto seconds = (double) milliseconds * 0.001, minutes = seconds / 60.0;
    // Rounds up only from about nine tenths: 1.8 gives 1, 1.95 gives 2. Hours start at 55 minutes,
    // since 55 / 60 - 0.4 = 0.52 rounds to 1, while 50 minutes would read "0 hr".
    const auto stepUpAtNineTenths = [] (double count) { return juce::String (juce::roundToInt (count - 0.4)); };

    if (minutes < 1.0)
        return "<1 min";

    return minutes < 55.0 ? stepUpAtNineTenths (minutes) + " min" : stepUpAtNineTenths (seconds / 3600.0) + " hr";
}

bool StatusHistory::reportPlayState (InstancePlayState::State state, int64 now)
{
    using namespace InstancePlayState;

    if (state == lastPlayState)
        return false;

    const auto oldState = std::exchange (lastPlayState, state);

    if (state == ProcessRealTime)
        exporting = false;

    if (state == ProcessNonRealTime)
    {
        exporting = exportSeen = true;

        // Keeps the last real result for getStatus() to fall back on while the new export has
        // none.
        if (exportResult != ExportResult::none)
            previousExportResult = std::exchange (exportResult, ExportResult::none);
    }

    if (oldState == ProcessNonRealTime)
    {
        exportEnd = now;

        // An update during the export may have set incomplete already, and that verdict stays.
        if (state != ReleaseTooShortNonRealTimeBrindlowClone && exportResult == ExportResult::none)
            exportResult = ExportResult::successful;
    }

    return true;
}

void StatusHistory::reportAudibleUpdate (int64 time)
{
    lastAudibleUpdate = time;

    if (! exporting)
    {
        updateDuringExport = false;
    }
    else if (lastPlayState != InstancePlayState::Initial)
    {
        // Also applies after the export's end, until real-time play clears exporting, and so can
        // overturn a successful result.
        updateDuringExport = true;
        exportResult = ExportResult::incomplete;
    }
}

StatusHistory::Status StatusHistory::getStatus (int64 now) const
{
    using Look = OrvoLookAndFeel;
    const auto idleColour = Look::BackgroundColorSecondary;
    const auto result = exportResult != ExportResult::none ? exportResult : previousExportResult;
    const auto incomplete = result == ExportResult::incomplete;

    if (lastPlayState == InstancePlayState::ProcessNonRealTime)
        return { "Generating Export ...", idleColour };

    // With an export ending at 100 s and a normal update at 103 s, the result shows until 115 s.
    // Without that update it stays.
    if (updateDuringExport || lastAudibleUpdate < exportEnd || now - exportEnd < exportResultShownMs)
    {
        if (incomplete)
            return { "Export has incomplete Analysis.\nAnalysis is updated accordingly.", Look::MeterColorHigh, true };

        return { "Export successful.\nThanks for using Orvomix!", Look::MeterColorLow };
    }

    if (lastAudibleUpdate == 0)
        return { "I'm all ears!", idleColour };

    if (now - lastAudibleUpdate < updatingShownMs)
        return { "Updating Analysis ...", Look::TextColor };

    const auto updated = "Updated Analysis " + describeAge (now - lastAudibleUpdate) + " ago.";

    if (! exportSeen)
        return { updated, idleColour };

    if (incomplete)
        return { updated + "\nLast Export was incomplete.", Look::MeterColorMid };

    return { updated + "\nLast Export was successful.", idleColour };
}
} // namespace OVM
