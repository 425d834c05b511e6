// OrvoLab: a command-line host that mixes WAV files through the built plug-in.

#include "HelpText.h"
#include "Lab/Command/Options.h"
#include "Lab/Command/StateFile.h"
#include "Lab/EditorWindow.h"
#include "Lab/Error.h"
#include "Lab/Loudness.h"

#include <iostream>

#if JUCE_WINDOWS
#include <windows.h>

#include <shellapi.h>
#endif

namespace OVM::Lab
{
constexpr int mixBitsPerSample = 24;

static std::vector<Recording> readInputs (const std::vector<Options::Input>& inputs)
{
    const auto describe = [] (const juce::File& file, const Recording& recording)
    { return file.getFullPathName() + " has " + juce::String ((int64) recording.sampleRate) + " Hz"; };

    std::vector<Recording> recordings;

    for (const auto& input : inputs)
    {
        recordings.push_back (readWav (input.file));

        // Comparing with the first is enough to make all rates equal, which lets run take the
        // project's rate from the first recording.
        if (recordings.back().sampleRate != recordings.front().sampleRate)
            throw Error ("The sample rates differ: " + describe (inputs.front().file, recordings.front()) + ", "
                         + describe (input.file, recordings.back()));
    }

    return recordings;
}

/** Draws a line of dots for each pass, which reads as well in a log as in a terminal. */
static Rendering exportWithProgress (Project& project, int maxPasses)
{
    constexpr int dotsPerPass = 40;
    int shownPass = 0, shownDots = 0;

    const auto showProgress = [&] (int pass, double done)
    {
        // shownPass starts at 0, so the first call for pass 1 already prints a heading. Each new
        // pass starts its dots afresh.
        if (std::exchange (shownPass, pass) != pass)
        {
            shownDots = 0;
            std::cout << "Pass " << pass << " " << std::flush;
        }

        // Catches up however far the progress has jumped: from 0.25 to 0.5 it goes from 10 dots to
        // 20. The 40th dot ends the line.
        while (shownDots < (int) (done * dotsPerPass))
            std::cout << (++shownDots < dotsPerPass ? "." : ".\n") << std::flush;
    };

    // An empty result means that the passes ran out before the mix settled.
    auto rendering = project.exportUntilSettled (maxPasses, showProgress);

    if (! rendering)
        throw Error ("The mix has not settled: it still changed in pass " + juce::String (maxPasses));

    return std::move (*rendering);
}

static juce::String describeLoudness (const Options& options, const Project& project, const Rendering& rendering)
{
    constexpr int kindWidth = 9, loudnessWidth = 8;
    juce::String table;

    // Rows without a file name would end in blanks, which trimEnd removes.
    const auto addRow = [&] (const juce::String& kind, juce::String before, juce::String after, juce::String file)
    {
        table << (kind.paddedRight (' ', kindWidth) + before.paddedLeft (' ', loudnessWidth)
                  + after.paddedLeft (' ', loudnessWidth) + "  " + file)
                     .trimEnd()
              << "\n";
    };

    const auto measure = [&] (const Audio& audio)
    {
        const auto loudness = measureLoudness (audio, project.sampleRate);
        // Silence has no finite loudness, so it is shown as a word rather than as a number.
        return std::isfinite (loudness) ? juce::String (loudness, 1) : "silent";
    };

    addRow ("LUFS", "before", "after", {});

    // run adds one track for each input, in the same order, so index i names the same stem in the
    // project, the rendering and the options.
    for (size_t i = 0; i < project.tracks.size(); ++i)
        addRow (Choice<SourceType::Type> (project.tracks[i].kind).getGUIString(), measure (project.tracks[i].audio),
                measure (rendering.tracks[i]), options.inputs[i].file.getFileName());

    addRow ("Mix", measure (project.getUnmixedSum()), measure (rendering.mix), {});
    return table;
}

static void mix (const Options& options, Project& project)
{
    // The export comes before any audio is written, so a mix that does not settle leaves the
    // output files untouched.
    const auto rendering = exportWithProgress (project, options.maxPasses);
    std::cout << "\n" << describeLoudness (options, project, rendering) << "\n";

    // A default File stands for an option that was not given.
    if (options.unmixed != juce::File())
    {
        // This keeps writeWav's default of 32-bit floats, so peaks above full scale survive in the
        // sum. The mix below is written with 24 bits, which would clip them.
        writeWav (options.unmixed, project.getUnmixedSum(), project.sampleRate);
        std::cout << "The unmixed sum: " << options.unmixed.getFullPathName() << "\n";
    }

    writeWav (options.out, rendering.mix, project.sampleRate, mixBitsPerSample);
    std::cout << "The mix: " << options.out.getFullPathName() << "\n";
}

/** Opens the editors side by side, in as many rows as the screen's width asks for. */
static std::vector<EditorWindow*> openEditors (const Project& project)
{
    constexpr int gap = 10, titleBarHeight = 30, roomForStatusWindow = 130;
    std::vector<EditorWindow*> windows;
    juce::Point<int> next (gap, roomForStatusWindow + titleBarHeight);

    for (auto* instance : project.getInstances())
    {
        const auto& window = *windows.emplace_back (&instance->openEditor (next));
        next.x += window.getWidth() + gap;

        // The next window's width is not known yet, so this one's stands in for it. With windows
        // 600 wide and a right edge at 1920, they start at 10, 620 and 1230; a fourth at 1840
        // would end at 2440, so it starts a new row.
        if (next.x + window.getWidth() > window.getParentMonitorArea().getRight())
            next = { gap, next.y + window.getHeight() + gap + titleBarHeight };
    }

    return windows;
}

static void show (Project& project)
{
    const auto windows = openEditors (project);
    // Serves both as the loop's test and as the progress callback, hence the number that it takes
    // and ignores.
    const auto allOpen = [&] (double) { return std::ranges::none_of (windows, &EditorWindow::closeRequested); };

    std::cout << "Playing in a loop, without sound. Close an editor to stop." << std::endl;

    while (allOpen (0))
        project.play (1, { .keepAudio = false, .onProgress = allOpen });
}

static void run (const Options& options)
{
    // Reading comes first, so a missing or unsuitable file is reported before the plug-in is
    // loaded.
    auto recordings = readInputs (options.inputs);

    // Declared before the project so that it is destroyed after it: the project's instances come
    // from this module.
    PluginModule module (options.format, options.plugins);
    Project project (module, recordings.front().sampleRate);

    // The audio is moved out, so from here on the samples are to be found in the project and not
    // in the recordings.
    for (size_t i = 0; i < recordings.size(); ++i)
        project.addTrack (options.inputs[i].kind, std::move (recordings[i].audio));

    if (options.loadState != juce::File())
        loadState (project, options.format, options.loadState);

    if (options.show)
        show (project);
    else
        mix (options, project);

    // Comes last, so that the state includes what the run has changed. An exception from the mix
    // skips it, and then no state is saved.
    if (options.saveState != juce::File())
        saveState (project, options.format, options.saveState);
}

static juce::StringArray getArguments ([[maybe_unused]] int count, [[maybe_unused]] char** values)
{
    juce::StringArray arguments;

#if JUCE_WINDOWS
    // Replaces count with the number of wide arguments. The first is the program's name, hence the
    // + 1 and - 1 below.
    auto** wideValues = CommandLineToArgvW (GetCommandLineW(), &count); // main's cannot hold every file name
    arguments = juce::StringArray (wideValues + 1, count - 1);
    // The StringArray holds copies by now, and one call frees the whole block, pointers and texts
    // alike.
    LocalFree (wideValues);
#else
    for (int i = 1; i < count; ++i)
        arguments.add (juce::String::fromUTF8 (values[i]));
#endif

    return arguments;
}
} // namespace OVM::Lab

int main (int argc, char** argv)
{
    using namespace OVM::Lab;

    // Made outside the try block, so it outlives the module, the project and the windows that run
    // creates, also when an exception unwinds them.
    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        // Parsing happens inside the try block, so a mistyped option ends in a message and a
        // failure code like any other error.
        if (const auto options = Options::parse (getArguments (argc, argv)); options.help)
            std::cout << helpText;
        else
            run (options);

        return EXIT_SUCCESS;
    }
    catch (const std::exception& error)
    {
        std::cerr << "OrvoLab: " << error.what() << std::endl;
        return EXIT_FAILURE;
    }
}
