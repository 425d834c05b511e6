// Asks whether to open the download page of a newer version. Message thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
/** The box goes with this object. A native one could not be closed when the host removes the plug-in under it. */
class DownloadQuestion
{
public:
    /** Returns at once. */
    void ask (const juce::String& latestVersion, const juce::String& notes);

private:
    class Box;
    std::unique_ptr<juce::AlertWindow> box;
};
} // namespace OVM
