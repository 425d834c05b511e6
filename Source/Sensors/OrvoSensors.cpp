/*
 * Passes each input block to the analyzers of one instance and replaces those analyzers when the
 * analysis nodes change. A rebuild prepares a new list first and swaps it in under the mutex, so
 * that analyze() meets either the old list or the new one whole. Functions here that take no lock
 * rely on the message lock, which a rebuild needs as well.
 */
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

void OrvoSensors::beginExport()
{
    const std::scoped_lock lock (mutex);
    nonRealtime = true;

    for (const auto& analyzer : analyzers)
        analyzer->beginExport();
}

void OrvoSensors::endExport (juce::uint64 place)
{
    const std::scoped_lock lock (mutex);
    nonRealtime = false;

    for (const auto& analyzer : analyzers)
        analyzer->endExport (place);
}

void OrvoSensors::handOverExport (juce::uint64 place)
{
    for (const auto& analyzer : analyzers)
        analyzer->handOverExport (place);
}

void OrvoSensors::dropExport (juce::uint64 place)
{
    for (const auto& analyzer : analyzers)
        analyzer->dropExport (place);
}

/** Under the mutex, so that a restore's rebuild, which hands what is unwritten over to the new analyzers, comes before
    or after: the audio thread waits only while the blocks of an export that runs are copied. */
std::vector<std::pair<AnalysisModuleType::Type, std::vector<AnalysisBlockDVT::Block>>>
OrvoSensors::copyUnwritten (juce::uint64 firstPlace, std::optional<juce::uint64> endPlace)
{
    // Only the gathering happens under the mutex. Joining the parts takes longer the more blocks
    // there are, so it runs after the release.
    std::vector<std::pair<AnalysisModuleType::Type, std::vector<AudioAnalyzer::SharedBlocks>>> shared;

    {
        const std::scoped_lock lock (mutex);

        for (const auto& analyzer : analyzers)
            shared.emplace_back (analyzer->getModuleType(), analyzer->copyUnwritten (firstPlace, endPlace));
    }

    std::vector<std::pair<AnalysisModuleType::Type, std::vector<AnalysisBlockDVT::Block>>> unwritten;

    for (const auto& [type, parts] : shared)
    {
        std::vector<AnalysisBlockDVT::Block> blocks;

        for (const auto& part : parts)
            blocks.insert (blocks.end(), part->begin(), part->end());

        // An analyzer with nothing unwritten gets no entry, so callers must look at the type and
        // not at the index.
        if (! blocks.empty())
            unwritten.emplace_back (type, std::move (blocks));
    }

    return unwritten;
}

void OrvoSensors::flushRealtimeAnalysis()
{
    for (const auto& analyzer : analyzers)
        analyzer->pushQueueToTree();
}

void OrvoSensors::rebuildAnalysisTree()
{
    // The callbacks sit on this wrapper, so a new Analysis node needs a new wrapper with both of
    // them set again.
    analysis = std::make_shared<AnalysisDVT> (instance.getAnalysis());
    rebuildAnalyzers();
    analysis->setOnChildAdded ([this] { rebuildAnalyzers(); });
    analysis->setOnChildRemoved ([this] { rebuildAnalyzers(); });
}

void OrvoSensors::rebuildAnalyzers()
{
    Logger::log ("OrvoSensors::rebuildAnalyzers");

    // Built before the mutex is taken, so that analyze() does not wait for the construction.
    decltype (analyzers) others { std::make_shared<LoudnessAAN> (analysis->getModule (AnalysisModuleType::Loudness)) };

    const std::scoped_lock lock (mutex);

    // Queues pass on by index, which needs lists of equal length. On the first call the sizes are
    // 0 and 1, and nothing is taken over.
    if (analyzers.size() == others.size())
        for (size_t i = 0; i < others.size(); ++i)
            others[i]->takeQueuesFrom (*analyzers[i]);

    // Now `others` holds the old analyzers. It was declared before the lock, so it is destroyed
    // after the unlocking and the audio thread does not wait for that.
    analyzers.swap (others);

    // beginExport() reached only the analyzers of its time. Those that arrive during an export
    // must be told here.
    if (nonRealtime)
        for (const auto& analyzer : analyzers)
            analyzer->beginExport();
}
} // namespace OVM
