// The only host parameter. It means nothing: moving it is what tells a host that the project has changed.
// Any thread but the audio thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class DirtyStateParameter : public juce::AudioParameterFloat
{
public:
    static const juce::String ID, Name;

    DirtyStateParameter();

    bool isAutomatable() const override { return false; }

    /** Moves to a random value, far enough for the host to notice. */
    void setDirty();
};
} // namespace OVM
