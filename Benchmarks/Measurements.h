// What the benchmark measures on a project. All times are in seconds. Message thread.
#pragma once

#include "Benchmarks/Workload.h"

namespace OVM::Bench
{
/** Of a whole export, with the return to real time in which the instances work out their curves. */
double measureExportCpu (Workload&);

/** Of an FFmpeg filter graph that does a like job on the same stems. */
double measureFFmpegCpu (const Workload&);

// Each of these gives the time of the slowest instance.
double measureReturnFromExport (Workload&);
double measureSave (Workload&);
double measureRestore (Workload&);
double measurePresetClick (Workload&); ///< leaves other presets chosen

struct PlayFigures
{
    double slowCallback; ///< all instances together; one in a thousand takes longer
    double longestHold;  ///< of the message thread
};

/** Plays audio that has changed since it was analysed, so that the optimizers never come to rest. */
PlayFigures measurePlay (Workload&, double seconds);

/** The share of one core that the process takes while the transport stands and the host sends silence. */
double measureStoppedLoad (Workload&, double seconds);
} // namespace OVM::Bench
