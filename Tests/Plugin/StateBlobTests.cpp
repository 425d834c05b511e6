#include "Plugin/StateBlob.h"
#include "Support/HostedProcessor.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace OVM::Test
{

static juce::MemoryBlock toBlob (const std::string& bytes)
{
    return { bytes.data(), bytes.size() };
}

static juce::MemoryBlock saveAfterAnExport()
{
    HostedProcessor host;
    host.exportBlocks (300);
    host.prepare();
    return host.save();
}

TEST (StateBlob, IsAZlibStreamOfTheXmlAndAZeroAfterWhatTheHostHad)
{
    HostedProcessor host;
    auto blob = toBlob ("head");
    host.processor.getStateInformation (blob);
    EXPECT_EQ (std::string (blob.begin(), 4), "head");

    std::string text (100'000, 'x');
    auto size = (uLongf) text.size();
    ASSERT_EQ (uncompress ((Bytef*) text.data(), &size, (const Bytef*) blob.begin() + 4, (uLong) blob.getSize() - 4),
               Z_OK);
    EXPECT_EQ (text.substr (0, size), host.instance.serialize().toStdString() + '\0');
    EXPECT_TRUE (text.starts_with ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST (StateBlob, RestoresFromEachOfItsForms)
{
    const auto compressed = saveAfterAnExport();
    const auto xml = StateBlob::decode (compressed.getData(), compressed.getSize());
    const InstanceDVT saved (InstanceDVT::parse (xml));

    for (const auto& blob : { compressed, toBlob ("nozip\n" + xml.toStdString()), toBlob (xml.toStdString()) })
    {
        HostedProcessor host;
        host.restore (blob);
        EXPECT_EQ (host.instance.getID(), saved.getID());
        EXPECT_EQ (host.getPlayState(), InstancePlayState::Initial);
        EXPECT_EQ (getLoudness (host.instance).size(), 300u);
        EXPECT_TRUE (host.instance.getEffects().isEquivalentTo (saved.getEffects()));
    }
}

TEST (StateBlob, GoesThroughAFileAsPlainXml)
{
    const juce::TemporaryFile file;
    HostedProcessor origin, copy;
    origin.processor.saveStateToFile (file.getFile());
    EXPECT_EQ (file.getFile().loadFileAsString(), origin.instance.serialize());

    copy.processor.loadStateFromFile (file.getFile());
    EXPECT_EQ (copy.instance.getClonedFromID(), origin.instance.getID());
}

TEST (StateBlob, ADamagedOneLeavesWhatWasLearned)
{
    HostedProcessor host;
    auto truncated = saveAfterAnExport();
    host.restore (truncated);
    truncated.setSize (truncated.getSize() / 2);

    // A whole document, followed by more than 2 GiB of zero bytes.
    juce::MemoryBlock bomb;
    {
        juce::MemoryOutputStream stream (bomb, false);
        juce::GZIPCompressorOutputStream compressor (stream, 1);
        compressor << "<Global.Instance/>";
        const juce::MemoryBlock mebibyte (1 << 20, true);

        for (int i = 0; i < 2048; ++i)
            compressor << mebibyte;
    }

    for (const auto& blob : { juce::MemoryBlock(), toBlob ("nozip\n"), toBlob ("<a b='\xf0"), truncated, bomb })
    {
        host.restore (blob);
        EXPECT_EQ (getLoudness (host.instance).size(), 300u) << blob.getSize();
    }
}
} // namespace OVM::Test
