// OrvoLab's command line.
#pragma once

#include "Lab/Project.h"

namespace OVM::Lab
{
struct Options
{
    struct Input
    {
        SourceType::Type kind;
        juce::File file;
    };

    /** Throws an Error for a line that makes no sense, or that would write where it cannot or must not. */
    static Options parse (const juce::StringArray& arguments);

    std::vector<Input> inputs;
    juce::File out, unmixed, saveState, loadState; ///< empty when not asked for
    juce::File plugins = PluginModule::findBuiltPlugins();
    Format format = Format::vst3;
    int maxPasses = Project::usualMaxPasses;
    bool show = false, help = false;
};
} // namespace OVM::Lab
