/*
 * Owns the tracks and the master instance and runs them along the timeline. Both play and
 * exportOffline end in run, which drives a Transport on a second thread while the calling thread
 * keeps the message loop going. exportOffline prepares the instances offline before the run and
 * for playing after it. exportUntilSettled repeats such exports and compares the curves in the
 * saved states between them.
 */
#include "Lab/Project.h"

#include "Core/OrvoDefines.h"
#include "Lab/Curves.h"
#include "Lab/Transport.h"

#include <future>

namespace OVM::Lab
{
// The master is created from the parameter because the member module is declared after master and
// is not bound yet.
Project::Project (PluginModule& moduleToUse, double rate, int samplesPerBlock)
    : sampleRate (rate),
      blockSize (samplesPerBlock),
      master (moduleToUse.createInstance (SourceType::Master)),
      module (moduleToUse)
{
    prepare (false);
}

// The reference stays good when more tracks are added, since a growing vector moves only the
// pointer to the instance.
HostedInstance& Project::addTrack (SourceType::Type kind, Audio audio)
{
    tracks.push_back ({ kind, std::move (audio), module.createInstance (kind) });
    prepare (tracks.back(), false);
    return *tracks.back().instance;
}

void Project::prepare (Track& track, bool offline)
{
    track.instance->prepare ({ sampleRate, blockSize, track.audio.getNumChannels(), offline });
}

void Project::prepare (bool offline)
{
    // An instance hands over what it has heard when it leaves offline mode. Those that duck under the voices are
    // still offline then, so they follow at once and not in the background, in the middle of the next pass.
    for (const auto voices : { true, false })
        for (auto& track : tracks)
            if ((track.kind == SourceType::Voice) == voices)
                prepare (track, offline);

    master->prepare ({ sampleRate, blockSize, OrvoDefines::maxChannels, offline });
}

Rendering Project::play (double speed, const Pass& pass)
{
    return run (speed, pass);
}

Rendering Project::exportOffline (const Pass& pass)
{
    prepare (true);
    auto rendering = run (std::numeric_limits<double>::infinity(), pass);
    prepare (false);
    return rendering;
}

// The curves read before a pass are those it applies, and those read after it are what it learned.
// If pass 1 changes them and pass 2 does not, the rendering of pass 2 is returned, because it was
// made with the curves that it confirmed.
std::optional<Rendering> Project::exportUntilSettled (int maxPasses, std::function<void (int, double)> onProgress)
{
    const auto readAllCurves = [this]
    {
        std::vector<Curves> curves;

        for (auto* instance : getInstances())
            curves.push_back (getCurves (instance->readState()));

        return curves;
    };

    auto applied = readAllCurves();

    for (int pass = 1; pass <= maxPasses; ++pass)
    {
        const auto report = [&] (double done)
        {
            juce::NullCheckedInvocation::invoke (onProgress, pass, done);
            return true;
        };

        auto rendering = exportOffline ({ .onProgress = report });
        // Has to follow the whole export, because the instances hand over what they have heard
        // when its last step takes them out of offline mode.
        auto learned = readAllCurves();

        if (std::ranges::equal (applied, learned, [] (auto& a, auto& b) { return areAlike (a, b); }))
            return rendering;

        applied = std::move (learned);
    }

    return {};
}

Rendering Project::run (double speed, const Pass& pass)
{
    const auto range = pass.range.value_or (juce::Range<int64> (0, getLength()));
    Rendering rendering;

    if (pass.keepAudio)
    {
        rendering.mix = silence (OrvoDefines::maxChannels, (int) range.getLength());

        for (const auto& track : tracks)
            rendering.tracks.push_back (silence (track.audio.getNumChannels(), (int) range.getLength()));
    }

    std::atomic<int64> samplesDone { 0 };
    std::atomic<bool> keepGoing { true };

    const auto runAudio = [&]
    {
        // Made on the audio thread, so the look-aheads are filled there, and before the clock
        // starts, so filling them does not count against the pace.
        Transport transport (*this, range, pass.keepAudio ? &rendering : nullptr);
        const auto start = std::chrono::steady_clock::now();

        while (keepGoing && ! transport.isFinished())
        {
            transport.advance();
            samplesDone = transport.getSamplesDone();

            // Each deadline counts from the start, so delays do not add up: at 48000 Hz and speed
            // 2, 48000 samples are due after 0.5 s.
            if (std::isfinite (speed))
                std::this_thread::sleep_until (
                    start + std::chrono::duration<double> ((double) samplesDone / (sampleRate * speed)));
        }
    };

    auto audioThread = std::async (std::launch::async, runAudio);

    // The end is checked before the progress is reported, so one more round reports the last block
    // too. That block may reach past the range, such as 1024 of 1000 samples, hence the limit of
    // 1.
    for (auto finished = false; ! finished;)
    {
        finished = audioThread.wait_for (std::chrono::seconds (0)) == std::future_status::ready;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        if (pass.onProgress && ! pass.onProgress (std::min (1.0, (double) samplesDone / (double) range.getLength())))
            keepGoing = false;
    }

    // Rethrows what the audio thread may have thrown.
    audioThread.get();
    return rendering;
}

std::vector<HostedInstance*> Project::getInstances() const
{
    std::vector<HostedInstance*> instances;

    for (const auto& track : tracks)
        instances.push_back (track.instance.get());

    instances.push_back (master.get());
    return instances;
}

void Project::addInput (const Track& track, Audio& block, int64 position) const
{
    // With a period of 1000, 3 repeats and a block of 512 at 900, repeats 0 and 1 are mixed in at
    // offsets -900 and 100. From 3000 on the first repeat lies beyond the last, so look-ahead past
    // the end stays silent. The minimum of 1 prevents a division by zero when there is no audio.
    const auto period = std::max<int64> (1, getLongestTrack());
    const auto lastRepeat = std::min<int64> (repeats - 1, (position + block.getNumSamples()) / period);

    for (auto repeat = std::max<int64> (0, position / period); repeat <= lastRepeat; ++repeat)
        mixInto (block, track.audio, repeat * period - position);
}

Audio Project::getUnmixedSum() const
{
    auto sum = silence (OrvoDefines::maxChannels, (int) getLength());

    for (const auto& track : tracks)
        addInput (track, sum, 0);

    return sum;
}

int64 Project::getLongestTrack() const
{
    int longest = 0;

    for (const auto& track : tracks)
        longest = std::max (longest, track.audio.getNumSamples());

    return longest;
}
} // namespace OVM::Lab
