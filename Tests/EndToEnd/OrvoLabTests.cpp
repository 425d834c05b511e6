// The OrvoLab command, run as a user runs it.

#include "EndToEnd/Command.h"
#include "EndToEnd/EachFormat.h"
#include "EndToEnd/Signals.h"
#include "Lab/Loudness.h"

namespace OVM::Test
{
namespace
{
    // Runs the command as a child process on short noise files and judges it by its exit code, its
    // text and the files it leaves. The fixture creates a folder of its own with two inputs for
    // each test and deletes it afterwards. Its run() puts words behind whatever program holds, so
    // a test can replace program to start a copy under another name or with a changed environment.
    constexpr int fileRate = 44100;

    struct OrvoLab : testing::Test
    {
        OrvoLab()
        {
            folder.createDirectory();
            // The inputs differ in channels, length, level and bit depth, so the first test can
            // tell which of them decides the shape of the mix.
            Lab::writeWav (file ("voice.wav"), noise (1, 4 * fileRate, -40), fileRate, 16);
            Lab::writeWav (file ("music.wav"), noise (2, 5 * fileRate, -10), fileRate, 24);
        }

        ~OrvoLab() override { folder.deleteRecursively(); }

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        /** Words with a full stop in them are files in the test's folder. */
        Outcome run (const juce::String& words, int streams = juce::ChildProcess::wantStdErr) const
        {
            // Works on a copy, so that the words of one run do not pile up for the next.
            auto commandLine = program;

            // Words are split at white space, so names given here must not contain any. The word
            // mix.wav becomes a full path, whereas --out stays as it is.
            for (const auto& word : juce::StringArray::fromTokens (words, false))
                commandLine.add (word.containsChar ('.') ? file (word).getFullPathName() : word);

            return runCommand (commandLine, streams);
        }

        // Yields an unused name without creating anything, so the constructor can make a folder of
        // it.
        const juce::File folder = juce::File::createTempFile ("");
        juce::StringArray program { getOrvoLab().getFullPathName() };
    };
} // namespace

TEST_F (OrvoLab, MixesAndReportsAndResumesFromASavedState)
{
    for (const juce::String format : { "vst3", "vst2" })
    {
        SCOPED_TRACE (format);
        const auto project = "--voice voice.wav --music music.wav --format " + format;
        const auto first =
            run (project + " --out mix.wav --unmixed sum.wav --save-state state.xml", juce::ChildProcess::wantStdOut);
        ASSERT_EQ (first.exitCode, 0);

        const auto mix = Lab::readWav (file ("mix.wav")), sum = Lab::readWav (file ("sum.wav"));
        // The mix keeps the rate of the inputs, is stereo like the music and as long as the longer
        // input: 5 * 44100 = 220500 samples.
        EXPECT_EQ (mix.sampleRate, fileRate);
        EXPECT_EQ (mix.audio.getNumChannels(), 2);
        EXPECT_EQ (mix.audio.getNumSamples(), 5 * fileRate);

        // The difference must be exactly zero, so the sum is built from the files as read back,
        // already rounded to their bit depths, and not from the noise itself.
        auto expectedSum = Lab::readWav (file ("music.wav")).audio;
        Lab::mixInto (expectedSum, Lab::readWav (file ("voice.wav")).audio);
        EXPECT_EQ (largestDifference (sum.audio, expectedSum), 0);

        // Formats a loudness as the report's columns do: -9.8 is filled up with four spaces to a
        // width of eight.
        const auto loudnessOf = [] (const Lab::Audio& audio)
        { return juce::String (Lab::measureLoudness (audio, fileRate), 1).paddedLeft (' ', 8); };

        // The space after the number keeps "Pass 3 " from matching "Pass 30". Settling may take
        // three or four passes, but not five.
        EXPECT_TRUE (first.text.contains ("Pass 3 ") && ! first.text.contains ("Pass 5 ")) << first.text;
        EXPECT_TRUE (first.text.contains (loudnessOf (sum.audio) + loudnessOf (mix.audio))) << first.text;
        EXPECT_TRUE (first.text.trimEnd().endsWith (file ("mix.wav").getFullPathName())) << first.text;

        // A single pass is enough with the saved state. Without one, the same limit ends in "has
        // not settled", as the next test checks.
        ASSERT_EQ (run (project + " --out again.wav --load-state state.xml --max-passes 1").exitCode, 0);
        EXPECT_NEAR (Lab::measureLoudness (Lab::readWav (file ("again.wav")).audio, fileRate),
                     Lab::measureLoudness (mix.audio, fileRate), 0.02);
    }
}

TEST_F (OrvoLab, FailsWithOneClearLineAndWritesNothing)
{
    Lab::writeWav (file ("fast.wav"), noise (1, 100, -20), 48000);
    Lab::writeWav (file ("surround.wav"), noise (6, 100, -20), fileRate);
    Lab::writeWav (file ("empty.wav"), Lab::silence (1, 0), fileRate);
    file ("text.wav").replaceWithText ("This is no audio");
    file ("other.xml").replaceWithText (R"(<OrvoLabState layout="VST3 Music"/>)");
    file ("out.wav").replaceWithText ("An earlier mix");
    // Counted after all inputs and the earlier mix are in place, so any file that a failing run
    // adds shows up.
    const auto numFiles = folder.getNumberOfChildFiles (juce::File::findFiles);

    // Each pair holds the words of a run and a part of the complaint expected on the error stream.
    for (const auto& [words, complaint] :
         { std::pair { "--voice missing.wav --out out.wav", "missing.wav does not exist" },
           { "--voice text.wav --out out.wav", "text.wav cannot be read as a WAV file" },
           { "--voice empty.wav --out out.wav", "empty.wav holds no audio" },
           { "--voice voice.wav --music fast.wav --out out.wav", "fast.wav has 48000 Hz" },
           { "--effects surround.wav --out out.wav", "surround.wav has 6 channels" },
           { "--voice voice.wav --out nowhere/out.wav", "out.wav cannot be written" },
           { "--voice voice.wav --out voice.wav", "voice.wav is given twice" },
           { "--voice voice.wav --out out.wav --plugins no.plugins", "cannot be loaded" },
           { "--voice voice.wav --out out.wav --load-state text.wav", "cannot be read as a saved state" },
           { "--voice voice.wav --out out.wav --load-state other.xml", "was saved for VST3 Music" },
           { "--voice voice.wav --out out.wav --unmixed sum.wav --max-passes 1", "has not settled" },
           { "--voice voice.wav --out out.wav --format au", "vst3 or vst2" },
           { "--voice --out out.wav", "--voice needs a value" },
           { "--voice voice.wav", "--out" },
           { "--out out.wav", "nothing to mix" },
           { "--loud", "Unknown option --loud" } })
    {
        SCOPED_TRACE (words);
        const auto outcome = run (words);

        EXPECT_EQ (outcome.exitCode, 1);
        EXPECT_TRUE (outcome.text.contains (complaint)) << outcome.text;
        EXPECT_EQ (juce::StringArray::fromLines (outcome.text.trim()).size(), 1) << outcome.text;
        EXPECT_EQ (file ("out.wav").loadFileAsString(), "An earlier mix");
        // Finds leftovers under other names too, such as the sum.wav asked for in the run that
        // does not settle.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), numFiles);
    }
}

TEST_F (OrvoLab, UnderAnotherHostsNameIsOfferedOnlyTheFormatThatSuitsThatHost)
{
    const auto plugins = Lab::PluginModule::findBuiltPlugins().getFullPathName();

    // Each path is a copy of the program, with the format that is refused to it. The last two
    // share a folder and differ in the file name alone, and an empty string means that both
    // formats are offered.
    for (const auto& [path, hiddenFormat] : { std::pair { "Tavell Brindlow Pro/host", "vst2" },
                                              { "tavell sondrix/host", "vst2" },
                                              { "Kestrane Halvern/host", "vst3" },
                                              { "Kestrane Halvern/OrvoLab", "" } })
    {
        const auto host = file (path + getOrvoLab().getFileExtension());
        ASSERT_TRUE (host.getParentDirectory().createDirectory() && getOrvoLab().copyFileTo (host));
        host.setExecutePermission (true);
        // The copies run from the test's folder, so they are told where the built plug-ins are.
        // Later calls of run() put their words behind these.
        program = { host.getFullPathName(), "--plugins", plugins };

        for (const juce::String format : { "vst3", "vst2" })
        {
            const auto outcome = run ("--voice voice.wav --out out.wav --format " + format);
            EXPECT_EQ (outcome.exitCode, format == hiddenFormat ? 1 : 0) << path << " " << format;
            EXPECT_EQ (outcome.text.contains ("offers this host no plug-in"), format == hiddenFormat) << outcome.text;
        }
    }

    const auto logFolder = juce::FileLogger::getSystemLogFileFolder().getChildFile ("Dorvane/Orvomix");

    // Three of the runs above are refused, one for each path with a hidden format. The log folder
    // is not the test's own and may hold logs of other runs, so more than three are accepted.
    EXPECT_GE (std::ranges::count_if (logFolder.findChildFiles (juce::File::findFiles, false, "*.ovmlog"),
                                      [] (auto& log)
                                      { return log.loadFileAsString().contains ("Hid my self from host"); }),
               3);
}

#if JUCE_LINUX
TEST_F (OrvoLab, MixesWithoutADisplayButSaysThatItCannotShow)
{
    // Without the variable the framework would try display 0.
    program = { "env", "DISPLAY=:none", program[0] };

    for (const juce::String format : { "vst3", "vst2" })
        EXPECT_EQ (run ("--voice voice.wav --out out.wav --format " + format).exitCode, 0) << format;

    // Asks for a window and no output file, so the missing display has to be what ends the run.
    const auto outcome = run ("--voice voice.wav --show");
    EXPECT_EQ (outcome.exitCode, 1);
    EXPECT_TRUE (outcome.text.contains ("no display")) << outcome.text;
}
#endif
} // namespace OVM::Test
