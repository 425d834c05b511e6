// OrvoBench: measures the built plug-in's speed and memory on a long project and on one of a tenth its length.

#include "Benchmarks/Gauges.h"
#include "Benchmarks/Measurements.h"
#include "Benchmarks/Table.h"
#include "Lab/Error.h"

#include <iostream>

namespace OVM::Bench
{
namespace
{
    // A step whose time grows in line with the length gives a ratio near 10, so 15 leaves room for
    // noise, while quadratic growth would give about 100 and fail.
    constexpr double lengthRatio = 10, largestTimeRatio = 15;
    // For a project of one hour, 3600 s, this allows each wait 3.6 s.
    constexpr double largestShareOfLength = 1.0 / 1000;
    constexpr double largestShareOfBlock = 0.25;
    constexpr double longestHoldMs = 50;
    constexpr double largestStoppedLoadPercent = 15;
    constexpr double mostMegabytesPerInstanceHour = 300;

    constexpr double longestPlaySeconds = 30;
    constexpr int exportRounds = 3;

    /** A step of a project's life that makes the user wait, and its time. */
    using Waits = std::vector<std::pair<juce::String, double>>;

    // Progress goes to the error stream, so that standard output holds nothing but the finished
    // table and can be redirected to a file.
    void announce (const juce::String& step)
    {
        std::cerr << step << "..." << std::endl;
    }

    /** The best of a few rounds each, since whatever else the machine does only ever adds time. */
    void compareWithFFmpeg (Workload& project, Table& table)
    {
        announce ("Comparing an export with FFmpeg");
        // Both start at infinity, so the first round's times replace them whatever they are.
        auto ours = std::numeric_limits<double>::infinity(), theirs = ours;

        for (int round = 0; round < exportRounds; ++round)
        {
            ours = std::min (ours, measureExportCpu (project));
            theirs = std::min (theirs, measureFFmpegCpu (project));
        }

        table.add (juce::String::formatted ("CPU time of an export against FFmpeg (%.2f s, %.2f s)", ours, theirs),
                   ours / theirs, 1, "x");
    }

    void measureLivePlay (Workload& project, Table& table)
    {
        announce ("Playing");
        // A project of 120 s plays for 12 s, and from 300 s up the 30 s limit holds.
        const auto seconds = std::min (longestPlaySeconds, project.getSeconds() / lengthRatio);
        const auto [slowCallback, longestHold] = measurePlay (project, seconds);
        // At 48 kHz, for example, a block of 256 samples lasts 5.33 ms, and a quarter of that,
        // 1.33 ms, is the target for the callback.
        const auto blockMs = 1000 * project.blockSize / project.sampleRate;

        table.add ("audio callback in play, 99.9th percentile", 1000 * slowCallback, largestShareOfBlock * blockMs,
                   "ms");
        table.add ("longest hold of the message thread in play", 1000 * longestHold, longestHoldMs, "ms");
        table.add ("share of one core with the transport stopped", 100 * measureStoppedLoad (project, seconds),
                   largestStoppedLoadPercent, "%");
    }

    /** Exports twice, saves, restores and clicks presets. `whileAtRest` comes before the presets are changed. */
    template <typename Action>
    Waits measureWaits (Workload& project, Action whileAtRest)
    {
        announce ("Exporting, saving and restoring " + juce::String (project.getSeconds() / 60) + " minutes");
        // A braced list is evaluated from left to right, so both exports are over before the plain
        // save and the restore are timed. Turning these into function arguments would lose that
        // order.
        Waits waits { { "return to real time and a save, after a first export", measureReturnFromExport (project) },
                      { "return to real time and a save, after a second export", measureReturnFromExport (project) },
                      { "save", measureSave (project) },
                      { "restore", measureRestore (project) } };
        whileAtRest();

        announce ("Clicking presets");
        waits.emplace_back ("preset click", measurePresetClick (project));
        return waits;
    }

    Table run (const juce::File& demoFolder, double seconds)
    {
        Lab::PluginModule module (Lab::Format::vst3);
        Table table;

        // The short project lives only inside this lambda. It is gone before the long one is
        // built, so it neither competes for time nor counts in the memory baseline read below.
        const auto shortWaits = [&]
        {
            Workload project (module, demoFolder, seconds / lengthRatio);
            return measureWaits (project, [&] { compareWithFFmpeg (project, table); });
        }();

        Workload project (module, demoFolder, seconds);
        // Taken once the stems and instances are loaded but before the first export, so the later
        // difference shows what the instances have gathered since, not what loading them costs.
        const auto emptyMegabytes = getResidentMegabytes();
        // Four instances over half an hour, for example, make 2 instance hours.
        const auto instanceHours = (double) project.getInstances().size() * project.getSeconds() / 3600;

        // The callback plays first and reads the memory afterwards, so what live play has left
        // behind is counted too.
        const auto longWaits = measureWaits (project,
                                             [&]
                                             {
                                                 measureLivePlay (project, table);
                                                 table.add ("memory at rest per instance and hour",
                                                            (getResidentMegabytes() - emptyMegabytes) / instanceHours,
                                                            mostMegabytesPerInstanceHour, "MB");
                                             });

        // Both lists come from measureWaits, which adds its steps in a fixed order, so the same
        // index means the same step in each. A step added for one length only would break the
        // pairing.
        for (size_t i = 0; i < longWaits.size(); ++i)
        {
            const auto& [what, time] = longWaits[i];
            table.add (what, time, largestShareOfLength * project.getSeconds(), "s");
            table.add ("- against a tenth of the length", time / shortWaits[i].second, largestTimeRatio, "x");
        }

        return table;
    }
} // namespace
} // namespace OVM::Bench

int main (int argc, char** argv)
{
    constexpr double fewestMinutes = 0.1, mostMinutes = 600;
    // A wrong number of arguments gives 0, which the range check below turns down before argv[1]
    // is used. Text that is not a number also becomes 0 in atof.
    const auto minutes = argc == 3 ? std::atof (argv[2]) : 0.0;
    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        // Written as a negated range so that NaN, for which both comparisons are false, is turned
        // down as well.
        if (! (minutes >= fewestMinutes && minutes <= mostMinutes))
            throw OVM::Lab::Error ("Give the demo's folder and a length of 0.1 to 600 minutes");

        std::cout << OVM::Bench::run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), minutes * 60)
                         .toString();
        return EXIT_SUCCESS;
    }
    catch (const std::exception& error)
    {
        std::cerr << "OrvoBench: " << error.what() << std::endl;
        return EXIT_FAILURE;
    }
}
