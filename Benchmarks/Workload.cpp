/*
 * Builds a project from three stems, each cut to the wanted length if it is longer and widened to
 * the plug-in's channel count, with faint noise added to the voice. An export then runs over the
 * repeated whole.
 */
#include "Benchmarks/Workload.h"

#include "Core/Decibels.h"
#include "Core/OrvoDefines.h"

namespace OVM::Bench
{
/** No recording is digitally silent between its words, and silence is less work. */
static void addRoomTone (Lab::Audio& audio)
{
    const auto peak = dbToGain (-60.0f);
    // The fixed seed gives the same noise in each run, so that results can be compared. At -60 dB
    // the samples stay within 0.001 of zero.
    juce::Random random (1);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.addSample (channel, i, peak * (2 * random.nextFloat() - 1));
}

Workload::Workload (Lab::PluginModule& module, const juce::File& demoFolder, double seconds)
    : Project (module, OrvoDefines::designSampleRate, samplesPerBlock)
{
    const auto length = juce::roundToInt (seconds * sampleRate);

    for (const auto& [kind, name] : { std::pair { SourceType::Voice, "voice.wav" },
                                      { SourceType::Music, "music.wav" },
                                      { SourceType::SoundFX, "effects.wav" } })
    {
        const auto stem = Lab::readWav (demoFolder.getChildFile (name)).audio;
        auto stereo = Lab::silence (OrvoDefines::maxChannels, std::min (length, stem.getNumSamples()));
        Lab::mixInto (stereo, stem);

        if (kind == SourceType::Voice)
            addRoomTone (stereo);

        // Rounds down to whole repeats: a stem of 30 s in a length of 100 s gives 3. A stem that
        // was cut to the length gives 1.
        repeats = length / stereo.getNumSamples();
        addTrack (kind, std::move (stereo));
    }
}

void Workload::runExport()
{
    prepare (true);
    play (std::numeric_limits<double>::infinity(), { .keepAudio = false });
}
} // namespace OVM::Bench
