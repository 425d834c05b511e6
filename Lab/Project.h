// A host's project: tracks with an instance each, and a Master instance on their stereo sum. Message thread only.
// Its audio runs on another thread while the message loop goes on. Between exports the instances are ready to play.
#pragma once

#include "Lab/PluginModule.h"

namespace OVM::Lab
{
struct Track
{
    SourceType::Type kind;
    Audio audio; ///< mono or stereo, from position 0
    std::unique_ptr<HostedInstance> instance;
};

/** What came out of the instances, in line with what went in. */
struct Rendering
{
    std::vector<Audio> tracks;
    Audio mix;
};

struct Pass
{
    std::optional<juce::Range<int64>> range {}; ///< the whole project by default
    bool keepAudio = true;

    /** Called again and again on the message thread with the share that is done. False stops the pass. */
    std::function<bool (double)> onProgress {};
};

class Project
{
public:
    static constexpr int usualMaxPasses = 8;

    explicit Project (PluginModule&, double sampleRate = 48000, int blockSize = 512);

    HostedInstance& addTrack (SourceType::Type, Audio);

    /** Plays in real-time mode. A speed of 2 is twice as fast as the clock; infinity does not wait at all. */
    Rendering play (double speed = 1, const Pass& = {});

    /** Prepares the instances offline, runs at full speed and prepares them for playing again. */
    Rendering exportOffline (const Pass& = {});

    /** Exports until an export teaches the plug-in nothing new, and gives that one; nothing if none did.
        Progress comes with the number of the pass, from 1. */
    std::optional<Rendering> exportUntilSettled (int maxPasses = usualMaxPasses,
                                                 std::function<void (int, double)> onProgress = {});

    /** The two steps around an export, for those who run a Transport themselves. */
    void prepare (bool offline);

    /** The tracks' instances in their order, then the master's. */
    std::vector<HostedInstance*> getInstances() const;

    /** Adds what the track holds from that position on. Any thread. */
    void addInput (const Track&, Audio& block, int64 position) const;

    /** The sum of the tracks as they are without the plug-in. */
    Audio getUnmixedSum() const;

    int64 getLength() const { return getLongestTrack() * repeats; }

    const double sampleRate;
    const int blockSize;
    int repeats = 1; ///< makes a long project of short audio

    /** An instance may be replaced between passes. Call `prepare (false)` then. */
    std::vector<Track> tracks;
    std::unique_ptr<HostedInstance> master;

private:
    int64 getLongestTrack() const;
    void prepare (Track&, bool offline);
    Rendering run (double speed, const Pass&);

    PluginModule& module;
};
} // namespace OVM::Lab
