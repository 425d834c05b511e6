// An instance node that is in the registry for as long as this exists. Message thread only.
#pragma once

#include "State/AnalysisDVT.h"
#include "State/ChannelInfoDVT.h"
#include "State/GlobalData.h"

namespace OVM::Test
{
inline AnalysisModuleDVT getLoudnessModule (const InstanceDVTNoFields& instance)
{
    return AnalysisModuleDVT (AnalysisDVT (instance.getAnalysis()).getModule (AnalysisModuleType::Loudness));
}

/** What the tree holds, by start sample. */
inline std::map<int64, double> getLoudness (const InstanceDVTNoFields& instance)
{
    std::map<int64, double> values;

    for (const auto& block : getLoudnessModule (instance).getAllBlocks())
        values[AnalysisBlockDVT::getStartSample (block)] = AnalysisBlockDVT::getData (block);

    return values;
}

struct RegisteredInstance : InstanceDVT
{
    explicit RegisteredInstance (SourceType::Type type = SourceType::Voice)
        : InstanceDVT (GlobalData::get()->createNewInstance())
    {
        ChannelInfoDVT (getChannelInfo()).type = type;
    }

    ~RegisteredInstance() override { GlobalData::get()->removeInstance (tree); }

    juce::ValueTree getMirror() const { return GlobalData::get()->findInstanceTreeCacher (id)->getCopyOfCache(); }

    JUCE_DECLARE_NON_COPYABLE (RegisteredInstance)
};
} // namespace OVM::Test
