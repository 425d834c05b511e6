#include "Sensors/OrvoSensors.h"

#include "Core/Logger.h"
#include "Core/MessageLock.h"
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
    if (offline == nonRealtime)
        return;

    const auto passOn = [&]
    {
        nonRealtime = offline;

        for (const auto& analyzer : analyzers)
            analyzer->setNonRealtime (offline);
    };

    if (offline)
    {
        const std::scoped_lock lock (mutex);
        passOn();
    }
    else
    {
        // Not the mutex: a rebuild on the message thread may be waiting for it.
        const MessageLock lock;
        passOn();
    }
}

void OrvoSensors::flushRealtimeAnalysis()
{
    if (! nonRealtime)
        for (const auto& analyzer : analyzers)
            analyzer->pushQueueToTree (false);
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
    analyzers.swap (others);

    for (const auto& analyzer : analyzers)
        analyzer->setNonRealtime (nonRealtime);
}
} // namespace OVM
