#include "Benchmarks/Measurements.h"

#include "Benchmarks/Gauges.h"
#include "Core/Decibels.h"
#include "Core/Identifiers.h"
#include "Core/OrvoDefines.h"
#include "Lab/EditorWindow.h"
#include "Lab/Error.h"
#include "Lab/Transport.h"

#include <future>

namespace OVM::Bench
{
namespace
{
    template <typename Measure>
    double slowestOf (const Workload& project, Measure measure)
    {
        auto slowest = 0.0;

        for (auto* instance : project.getInstances())
            slowest = std::max (slowest, measure (*instance));

        return slowest;
    }

    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Calls back on a thread of its own at the pace of a sound card, and gives the time that each call took. */
    template <typename Callback>
    std::future<std::vector<double>> runSoundCard (const Workload& project, double seconds, Callback callback)
    {
        const std::chrono::duration<double> period (project.blockSize / project.sampleRate);

        const auto run = [=, start = std::chrono::steady_clock::now()]
        {
            std::vector<double> times ((size_t) std::ceil (seconds / period.count()));

            for (size_t i = 0; i < times.size(); ++i)
            {
                std::this_thread::sleep_until (start + i * period);
                times[i] = secondsTaken (callback);
            }

            return times;
        };

        return std::async (std::launch::async, run);
    }

    /** How long the click keeps the message thread, which the plug-in shares with us while an editor is open. */
    double click (juce::Point<int> onScreen)
    {
        constexpr int settlingMs = 200;
        const HoldGauge gauge;
        runProgram ({ "xdotool", "mousemove", juce::String (onScreen.x), juce::String (onScreen.y), "click", "1" });
        runMessageLoop (settlingMs);
        return gauge.getLongestSeconds();
    }

    /** The first and the last preset of both rows. */
    double clickPresets (Lab::HostedInstance& instance)
    {
        constexpr std::array rowYs { 106, 159 }, buttonXs { 100, 410 };

        const auto readGoals = [&] { return instance.readState().getChildWithName (DVT::Instance::SoundGoals); };
        const auto goalsBefore = readGoals();
        const auto* editor = instance.openEditor().getContentComponent();
        runMessageLoop (500); // the first paint is not part of a click
        auto slowest = 0.0;

        for (const auto y : rowYs)
            for (const auto x : buttonXs)
                slowest = std::max (slowest, click (editor->localPointToGlobal (juce::Point (x, y))));

        instance.closeEditor();

        if (readGoals().isEquivalentTo (goalsBefore))
            throw Lab::Error ("The clicks have missed the presets of " + instance.getPlugin().getName());

        return slowest;
    }
} // namespace

double measureExportCpu (Workload& project)
{
    return secondsTaken ([&] { project.exportOffline ({ .keepAudio = false }); }, ownCpuClock);
}

double measureFFmpegCpu (const Workload& project)
{
    const auto graph = juce::String ("[0]highpass=90,dynaudnorm,acompressor,L,asplit[v][k];"
                                     "[1]highpass=30[m];[m][k]sidechaincompress,L[d];"
                                     "[2]highpass=30,dynaudnorm,L[e];"
                                     "[v][d][e]amix=3:normalize=0,highpass=30,acompressor,L")
                           .replace ("L", "alimiter=limit=0.944:attack=5:level=0");

    juce::StringArray command { "ffmpeg", "-nostdin", "-loglevel", "error" };
    std::list<juce::TemporaryFile> stems;

    for (const auto& track : project.tracks)
    {
        const auto file = stems.emplace_back (".wav").getFile();
        Lab::writeWav (file, track.audio, project.sampleRate);
        command.addArray (
            juce::StringArray { "-stream_loop", juce::String (project.repeats - 1), "-i", file.getFullPathName() });
    }

    command.addArray (juce::StringArray { "-filter_complex", graph, "-f", "null", "-" });
    return secondsTaken ([&] { runProgram (command); }, childCpuClock);
}

/** The host gets its thread back at once, and the export's analysis is handed over on the plug-in's message thread.
    A save at once waits for that, so the two together show how soon the instance has learned what the export taught.
*/
double measureReturnFromExport (Workload& project)
{
    project.runExport();

    const Lab::Setup realTime { project.sampleRate, project.blockSize };
    return slowestOf (project,
                      [&] (auto& instance)
                      {
                          return secondsTaken (
                              [&]
                              {
                                  instance.prepare (realTime);
                                  instance.save();
                              });
                      });
}

double measureSave (Workload& project)
{
    return slowestOf (project, [] (auto& instance) { return secondsTaken ([&] { instance.save(); }); });
}

double measureRestore (Workload& project)
{
    return slowestOf (project,
                      [] (auto& instance)
                      {
                          const auto state = instance.save();
                          return secondsTaken ([&] { instance.restore (state); });
                      });
}

double measurePresetClick (Workload& project)
{
    return slowestOf (project, clickPresets);
}

PlayFigures measurePlay (Workload& project, double seconds)
{
    for (auto& track : project.tracks)
        track.audio.applyGain (dbToGain (-3.0f));

    // With an editor open, the plug-in's message thread is ours, and we see when it is held.
    project.master->openEditor();
    runMessageLoop (500);

    Lab::Transport transport (project, { project.getLength() / 2, project.getLength() });
    const HoldGauge gauge;
    auto soundCard = runSoundCard (project, seconds, [&] { transport.advance(); });

    while (soundCard.wait_for (std::chrono::seconds (0)) != std::future_status::ready)
        runMessageLoop (10);

    const auto longestHold = gauge.getLongestSeconds();
    project.master->closeEditor();

    auto times = soundCard.get();
    std::ranges::sort (times);
    return { times[times.size() * 999 / 1000], longestHold };
}

double measureStoppedLoad (Workload& project, double seconds)
{
    const auto instances = project.getInstances();
    const auto position = project.getLength() / 3;
    Lab::Audio block (OrvoDefines::maxChannels, project.blockSize);

    const auto sendSilence = [&]
    {
        for (auto* instance : instances)
        {
            block.clear();
            instance->process (block, position, false);
        }
    };

    // With no editor open the plug-in has a message thread of its own, so ours can sleep and is not counted.
    return secondsTaken ([&] { runSoundCard (project, seconds, sendSilence).wait(); }, ownCpuClock) / seconds;
}
} // namespace OVM::Bench
