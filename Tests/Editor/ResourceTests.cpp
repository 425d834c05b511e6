/*
 * Checks the binary resources that are compiled in: the images by size and transparency, and the
 * whole list by lookup. Resources are found by an identifier derived from the file name, not by
 * the file name itself.
 */
#include "BinaryData.h"
#include "Editor/OrvoLookAndFeel.h"

#include <gtest/gtest.h>

namespace OVM
{
TEST (Resources, ImagesHaveTheSizesThatTheLayoutCountsOn)
{
    // The editor's layout shows images at half size: 420 by 58 matches its 210 by 29, and 108 by
    // 126 its 54 by 63.
    const std::tuple<const char*, int, int> images[] = {
        { "buttonleddark_png", 16, 16 }, { "buttonledlight_png", 16, 16 }, { "cog_png", 76, 76 },
        { "robot_png", 108, 126 },       { "robotblink_png", 108, 126 },   { "robothead_png", 127, 99 },
        { "mastericon_png", 34, 34 },    { "masterlogo_png", 420, 58 },    { "musicicon_png", 34, 34 },
        { "musiclogo_png", 420, 58 },    { "soundfxicon_png", 34, 34 },    { "soundfxlogo_png", 420, 58 },
        { "voiceicon_png", 34, 34 },     { "voicelogo_png", 420, 58 },
    };

    for (const auto& [name, width, height] : images)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        const auto image = OrvoLookAndFeel::loadImage (data, size);

        ASSERT_EQ (image.getBounds(), juce::Rectangle (width, height)) << name;
        EXPECT_TRUE (image.getPixelAt (0, 0).isTransparent()) << name;
    }
}

TEST (Resources, AreFoundByIdentifierAndEndInAZeroByte)
{
    // This must hold before the loop, which reads exactly 20 entries.
    ASSERT_EQ (BinaryData::namedResourceListSize, 20);
    int size = 0;

    for (const auto* name : std::span (BinaryData::namedResourceList, 20))
    {
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        // The zero lies one past the reported size, so it is not counted in it.
        EXPECT_EQ (data[size], 0) << name;

        const juce::String fileName (BinaryData::getNamedResourceOriginalFilename (name));
        // For example, "cog.png" becomes "cog_png", while dashes vanish.
        EXPECT_EQ (fileName.removeCharacters ("-").replace (".", "_"), name);
    }

    for (const auto* name : std::array<const char*, 3> { "cog.png", "", nullptr })
    {
        // Starting from 1 shows that a failed lookup resets the size itself.
        size = 1;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
} // namespace OVM
