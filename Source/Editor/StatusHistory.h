// What the instances have reported about play, exports and analysis, and the status that follows from it.
// Any one thread at a time. Times are milliseconds since the Unix epoch.
#pragma once

#include "Core/Choices/Choices.h"

namespace OVM
{
class StatusHistory
{
public:
    struct Status
    {
        juce::String text;
        juce::Colour frameColour;
        bool reportsIncompleteExport = false;
    };

    /** All instances report into the same history. False for the state that was reported last, which is no news. */
    bool reportPlayState (InstancePlayState::State, int64 now);
    void reportAudibleUpdate (int64 time);

    Status getStatus (int64 now) const;
    int64 getExportEnd() const { return exportEnd; }

private:
    enum class ExportResult
    {
        none,
        incomplete,
        successful
    };

    InstancePlayState::State lastPlayState = InstancePlayState::Initial;
    bool exporting = false; ///< until the host plays again: the analysis of an export is written after its end
    bool updateDuringExport = false, exportSeen = false;
    int64 lastAudibleUpdate = 0, exportEnd = 0;
    ExportResult exportResult = ExportResult::none, previousExportResult = ExportResult::incomplete;
};
} // namespace OVM
