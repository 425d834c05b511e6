#include "Sensors/OrvoSensors.h"

#include "Core/Logger.h"
#include "Sensors/LoudnessAAN.h"

namespace OVM
{
OrvoSensors::InData::InData (const OrvoDefines::IOData& io)
    : timeStamp (io.timeStamp),
      startSample (io.position),
      numSamples (io.numSamples),
      numChannels (io.numInputChannels),
      channel (io.in)
{
}

OrvoSensors::OrvoSensors (const juce::ValueTree& instanceNode) : instance (instanceNode)
{
    rebuildAnalysisTree();
    instance.setOnChildAdded ([this] { rebuildAnalysisTree(); }, DVT::Instance::Analysis);
}

void OrvoSensors::analyze (const InData& data)
{
    const std::scoped_lock lock (mutex);

    for (const auto& analyzer : analyzers)
        analyzer->analyze (data);
}

void OrvoSensors::setNonRealtime (bool offline)
{
    const std::scoped_lock lock (mutex);

    if (nonRealtime.exchange (offline) == offline)
        return;

    for (const auto& analyzer : analyzers)
        analyzer->setNonRealtime (offline);
}

void OrvoSensors::handOverExport (bool evenDuringExport)
{
    for (const auto& analyzer : analyzers)
        analyzer->handOverExport (evenDuringExport);
}

void OrvoSensors::flushRealtimeAnalysis()
{
    for (const auto& analyzer : analyzers)
        analyzer->pushQueueToTree();
}

void OrvoSensors::rebuildAnalysisTree()
{
    analysis = std::make_shared<AnalysisDVT> (instance.getAnalysis());
    rebuildAnalyzers();
    analysis->setOnChildAdded ([this] { rebuildAnalyzers(); });
    analysis->setOnChildRemoved ([this] { rebuildAnalyzers(); });
}

void OrvoSensors::rebuildAnalyzers()
{
    Logger::log ("OrvoSensors::rebuildAnalyzers");

    decltype (analyzers) others { std::make_shared<LoudnessAAN> (analysis->getModule (AnalysisModuleType::Loudness)) };

    const std::scoped_lock lock (mutex);

    if (analyzers.size() == others.size())
        for (size_t i = 0; i < others.size(); ++i)
            others[i]->takeQueuesFrom (*analyzers[i]);

    analyzers.swap (others);

    for (const auto& analyzer : analyzers)
        analyzer->setNonRealtime (nonRealtime);
}
} // namespace OVM
