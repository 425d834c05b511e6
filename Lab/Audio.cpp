/*
 * Reads, mixes and writes sample buffers. Failures leave as an Error that names the file, and
 * reading checks existence, format, channels and length in turn before it allocates the buffer.
 * Writing goes through a temporary file that replaces the target only once it is complete.
 */
#include "Lab/Audio.h"

#include "Core/OrvoDefines.h"
#include "Lab/Error.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace OVM::Lab
{
Audio silence (int numChannels, int numSamples)
{
    Audio audio (numChannels, numSamples);
    audio.clear();
    return audio;
}

void mixInto (Audio& destination, const Audio& source, int64 offset)
{
    // With an offset of -100, a source of 300 samples and a destination of 1000, start is 0 and
    // end is 200, so samples 100 to 299 of the source are added. Without an overlap, start is not
    // below end and the loop does nothing.
    const auto start = std::max<int64> (0, offset);
    const auto end = std::min<int64> (destination.getNumSamples(), offset + source.getNumSamples());

    for (int channel = 0; start < end && channel < destination.getNumChannels(); ++channel)
        destination.addFrom (channel, (int) start, source, channel % source.getNumChannels(), (int) (start - offset),
                             (int) (end - start));
}

Recording readWav (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (! file.exists())
        throw Error (path + " does not exist");

    auto stream = file.existsAsFile() ? file.createInputStream() : nullptr;
    // The reader takes over the stream, and the `true` has it deleted even when no reader can be
    // made.
    const std::unique_ptr<juce::AudioFormatReader> reader (
        stream != nullptr ? juce::WavAudioFormat().createReaderFor (stream.release(), true) : nullptr);

    if (reader == nullptr)
        throw Error (path + " cannot be read as a WAV file");

    if (reader->numChannels > OrvoDefines::maxChannels)
        throw Error (path + " has " + juce::String (reader->numChannels) + " channels; only mono and stereo work");

    // A header can promise more than the file holds: that of a recording that was cut off, or written to a pipe.
    const auto bytesPerFrame = std::max (1u, reader->numChannels * reader->bitsPerSample / 8);
    // Stereo at 24 bits takes 6 bytes a frame, so a file of 600,000 bytes is held to 100,000
    // frames, whatever its header says.
    const auto length = std::min (reader->lengthInSamples, file.getSize() / bytesPerFrame);

    if (length <= 0)
        throw Error (path + " holds no audio");

    // Buffers count their samples in an int, so the casts below rely on this check.
    if (length > std::numeric_limits<int>::max())
        throw Error (path + " is too long");

    Recording recording { Audio ((int) reader->numChannels, (int) length), reader->sampleRate };

    if (! reader->read (&recording.audio, 0, (int) length, 0, true, true))
        throw Error (path + " cannot be read to its end");

    return recording;
}

static bool writeWavInPlace (const juce::File& file, const Audio& audio, double sampleRate, int bitsPerSample)
{
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    const std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), sampleRate, (unsigned) audio.getNumChannels(), bitsPerSample, {}, 0));

    if (writer == nullptr)
        return false;

    // The writer owns the stream only if it was created, so the release has to wait until after
    // the null check. The plain pointer is kept to ask for the status.
    const auto* ownedByWriter = stream.release();
    // The status comes after the flush, since a full disk may show only when buffered data is
    // written out.
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) && writer->flush()
           && ownedByWriter->getStatus().wasOk();
}

void writeWav (const juce::File& file, const Audio& audio, double sampleRate, int bitsPerSample)
{
    const juce::TemporaryFile temporary (file);

    if (! writeWavInPlace (temporary.getFile(), audio, sampleRate, bitsPerSample)
        || ! temporary.overwriteTargetFileWithTemporary())
        throw Error (file.getFullPathName() + " cannot be written");
}
} // namespace OVM::Lab
