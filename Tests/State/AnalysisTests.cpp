/*
 * Writes loudness blocks into a registered instance's tree and checks what the writer keeps and
 * what the cache reads back from the same tree. The writer keeps its blocks in order of time
 * stamp, while the cache orders them by start sample and takes up changes when it is updated. The
 * tests cover repeated start samples, equal and backward time stamps, restored state, the saving
 * of numbers as text, and the report of how old each stretch is.
 */
#include "Core/Clock.h"
#include "Core/PrefsStatsPropertiesFile.h"
#include "State/AnalysisCache.h"
#include "State/AnalysisModuleDVTWriter.h"
#include "Support/RegisteredInstance.h"

#include <gtest/gtest.h>

namespace OVM::Test
{
namespace
{
    using Values = std::map<int64, double>;
    constexpr int64 noon = 1'800'000'000'000;

    // Fixture in which writer and cache share nothing but the instance's tree, so a value gets
    // from one to the other only through the stored nodes.
    struct AnalysisStore : testing::Test
    {
        /** Each block as start sample, time stamp and value. */
        void write (std::initializer_list<std::tuple<int64, int64, double>> blocks, bool replaceInPlace = false)
        {
            std::vector<juce::ValueTree> nodes;

            for (const auto& [start, time, value] : blocks)
                nodes.push_back (AnalysisBlockDVT::Block { start, time, 0, 512, value }.createNode());

            writer.addAnalysisBlocks (nodes, replaceInPlace);
        }

        Values getCached()
        {
            // The cache is brought up to date here, which is why some tests call this method and
            // ignore its result.
            cache.updateCache (nullptr);
            Values values;

            for (const auto& [start, block] : cache.values)
            {
                // Checked while copying, because the map would sort the blocks and merge repeated
                // starts, hiding both mistakes.
                EXPECT_TRUE (values.empty() || values.rbegin()->first < start) << "out of order: " << start;
                values[start] = block.value;
            }

            return values;
        }

        // Must come first: the writer and the cache are built from its tree.
        RegisteredInstance instance;
        AnalysisModuleDVTWriter writer { getLoudnessModule (instance).getRawTree() };
        AnalysisModuleDVT::Cache cache { instance.getRawTree(),
                                         { AnalysisModuleType::Loudness, instance.getID() },
                                         SourceType::Voice };
    };
} // namespace

TEST_F (AnalysisStore, KeepsOneBlockForEachStartSampleInTimeOrder)
{
    auto time = noon;

    for (const auto replaceInPlace : { false, true })
    {
        // Puts the second round's stamps after all of the first's, whose latest is noon + 104, so
        // both rounds expect the same order.
        time += 100;
        write ({ { 1536, time + 3, -3 }, { 512, time + 1, -1 }, { 1024, time + 2, -2 } });
        // The block for 512. The one at index 0 starts at sample 0 and comes with the instance,
        // not from these writes.
        const auto older = writer.getAllBlocks()[1];
        write ({ { 512, time + 4, -4 } }, replaceInPlace);

        std::vector<int64> order;

        for (const auto& block : writer.getAllBlocks())
            order.push_back (AnalysisBlockDVT::getStartSample (block));

        EXPECT_EQ (order, (std::vector<int64> { 0, 1024, 1536, 512 }));
        // Trees compare equal only when they are the same node, not when their contents match.
        // Replacing in place keeps the old node and moves it to the end; otherwise another node
        // takes its place.
        EXPECT_EQ (writer.getAllBlocks().back() == older, replaceInPlace);
        EXPECT_EQ (writer.mostRecentTimeStamp.get(), time + 4);
        // The bound itself is left out: 1536 at time + 3 and 512 at time + 4 count, 1024 at time +
        // 2 does not.
        EXPECT_EQ (writer.getBlocksAfter (time + 2).size(), 2u);
        EXPECT_EQ (getCached(), (Values { { 0, -100 }, { 512, -4 }, { 1024, -2 }, { 1536, -3 } }));
        EXPECT_TRUE (instance.getMirror().isEquivalentTo (instance.getRawTree()));
    }

    EXPECT_EQ (PrefsStatsPropertiesFile::getInt ("newaudioanalysis", 0), 1);
}

TEST_F (AnalysisStore, EveryBatchIsAnnouncedAndCachedWhateverItsStamps)
{
    auto numAnnounced = 0;
    // A juce tree does not report a property that is set to an equal value, so a batch that
    // repeats the last stamp is the hard case here.
    writer.setOnPropertyChanged ([&] { ++numAnnounced; }, DVT::AnalysisModule::MostRecentTimeStamp);
    auto value = 0.0;

    for (const auto replaceInPlace : { false, true })
        for (const auto time : { noon, noon, noon - 60'000 })
        {
            const auto lastUpdate = Clock::uniqueNow();
            // Both blocks share start and stamp, so the later one in the batch must win: the first
            // pass keeps -1, not 7.
            write ({ { 512, time, 7 }, { 512, time, --value } }, replaceInPlace);

            // One announcement for the batch, not one per block. The exchange also clears the
            // count for the next pass.
            EXPECT_EQ (std::exchange (numAnnounced, 0), 1);
            EXPECT_EQ (getCached()[512], value);
            EXPECT_GE (cache.lastChangeTimeStamp, lastUpdate);
        }
}

TEST_F (AnalysisStore, AnEqualValueIsNoChange)
{
    write ({ { 512, noon, -20 } });
    getCached();
    const auto lastChange = cache.lastChangeTimeStamp;

    write ({ { 512, noon + 1, -20 } });
    getCached();
    EXPECT_EQ (cache.lastChangeTimeStamp, lastChange);
    // The newer block was read all the same; only the stamp for a changed value stays put.
    EXPECT_EQ (cache.lastReadTimeStamp, noon + 1);
}

TEST_F (AnalysisStore, TheCacheSortsNewBlocksInAmongTheKnown)
{
    write ({ { 2048, noon, -4 }, { 1024, noon + 1, -2 } });
    getCached();
    // One start between the known ones, one already known with a new value, and one below zero
    // that must go to the front.
    write ({ { 1536, noon + 2, -3 }, { 2048, noon + 3, -5 }, { -512, noon + 4, -1 } });
    EXPECT_EQ (getCached(), (Values { { -512, -1 }, { 0, -100 }, { 1024, -2 }, { 1536, -3 }, { 2048, -5 } }));

    // Only a restored project holds two blocks for one start sample.
    for (const auto value : { -6.0, -7.0 })
        getLoudnessModule (instance).getRawTree().getParent().getChild (0).appendChild (
            AnalysisBlockDVT::Block { 512, noon + 9, 0, 512, value }.createNode(), nullptr);

    // Of two blocks with the same start and stamp, the one further back in the tree counts.
    EXPECT_EQ (getCached().at (512), -7);
}

TEST (AnalysisBlockDVT, TurnsOnlyThoseTextsIntoNumbersThatAreSavedAlike)
{
    for (const auto& [text, converts] : { std::pair { "512", true },
                                          { "-9223372036854775808", true },
                                          { "-27.0", true },
                                          { "-0.0", false },
                                          { "007", false },
                                          { "1000000.0", false },
                                          { "-27.5", false },
                                          { "9223372036854775808", false },
                                          { "", false } })
    {
        juce::ValueTree block (DVT::AnalysisModule::AnalysisBlock, { { DVT::AnalysisBlock::Data, text } });
        const auto savedBefore = block.toXmlString();
        AnalysisBlockDVT::convertTextsToNumbers (block);

        EXPECT_EQ (block[DVT::AnalysisBlock::Data].isString(), ! converts) << text;
        // Holds for converted texts too: "007" has to stay text, since the number 7 would be saved
        // differently.
        EXPECT_EQ (block.toXmlString(), savedBefore);
    }
}

TEST_F (AnalysisStore, TheCacheStartsAfreshAfterARestore)
{
    write ({ { 512, noon, -20 } });
    const auto saved = instance.serialize();
    write ({ { 512, noon + 1, -40 }, { 1024, noon + 1, -40 } });
    getCached();

    // The restored block's stamp, noon, is older than what the cache last read, so looking only
    // for newer blocks would keep -40 and the block at 1024.
    instance.deserialize (saved, true);
    EXPECT_EQ (getCached(), (Values { { 0, -100 }, { 512, -20 } }));
}

TEST_F (AnalysisStore, ReportsHowFreshEachStretchIs)
{
    using namespace KnowledgeState;
    // Holds the time still, so that the ages below are exact.
    const Clock::ScopedOverride clock (noon);
    write ({ { 2048, noon - 400'000, -1 }, { 2560, noon - 20'000, -1 }, { 8192, noon - 1, -1 } });

    // Each state holds from its start up to the next entry. Blocks are 512 samples long, so the
    // one at 2048 meets the one at 2560, and the gap begins at 3072.
    EXPECT_EQ (writer.getKnowledgeReport(), (AnalysisModuleDVTWriter::KnowledgeReport { { -1048576, MissingInfo },
                                                                                        { 0, UpdatedLongAgo },
                                                                                        { 512, MissingInfo },
                                                                                        { 2048, UpdatedMediumAgo },
                                                                                        { 2560, UpdatedShortAgo },
                                                                                        { 3072, MissingInfo },
                                                                                        { 8192, UpdatedVeryShortAgo },
                                                                                        { 8704, MissingInfo } }));
}
} // namespace OVM::Test
