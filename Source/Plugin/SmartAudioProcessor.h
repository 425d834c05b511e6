// What the format wrappers need of the processor beyond the framework's interface. The host's threads.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class SmartAudioProcessor : public juce::AudioProcessor
{
public:
    /** A way to make the host treat the project as modified. It cannot see the state, which is not in parameters. */
    struct HostDirtyHinter
    {
        virtual ~HostDirtyHinter() = default;
        virtual void hintHostDirty() = 0;
    };

    /** Hosts that load both formats would list everything twice, so each is shown only the one that suits it. */
    static bool pluginShouldHideForScanner (WrapperType);

    SmartAudioProcessor (const BusesProperties&, bool loadedWithoutShellId);

    /** `fromWrapper` is true when the host starts processing, and false when it only passes its settings. */
    virtual void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock, bool fromWrapper) = 0;

    /** The framework's wrappers call this form only at VST2 resume and VST3 activation. */
    void prepareToPlay (double sampleRate, int blockSize) final { prepareToPlay (sampleRate, blockSize, true); }

    void addHinter (HostDirtyHinter& hinter) { hinters.add (&hinter); }
    void removeHinter (HostDirtyHinter& hinter) { hinters.remove (&hinter); }

    /** Calls every hinter, the latest first. */
    void hintHostDirty();

    const bool noIdGiven; ///< a VST2 host has loaded the shell itself

    /** Set as the process begins to end with instances open, as our message thread is asked to stop: from then on a
        save gives the state as it stands, without waiting for the message thread. */
    static inline std::atomic<bool> processEnds { false };

    /** In an editor that the host has opened, which shows that the host has finished loading the instance. */
    std::atomic<bool> userHasClickedInEditor { false };

private:
    struct ParmHostDirtyHinter : HostDirtyHinter
    {
        explicit ParmHostDirtyHinter (SmartAudioProcessor& owner) : processor (owner) {}
        void hintHostDirty() override;

        SmartAudioProcessor& processor;
    };

    ParmHostDirtyHinter ownHinter { *this };
    juce::ListenerList<HostDirtyHinter, juce::Array<HostDirtyHinter*, juce::CriticalSection>> hinters;
};

/** The name of the sub-plug-in for the source type with this index. */
juce::String getComponentClassName (int sourceTypeIndex);

/** A processor on a new instance node. The caller owns it. */
SmartAudioProcessor* createPluginFilter (int sourceTypeIndex, bool noIdGiven);
} // namespace OVM
