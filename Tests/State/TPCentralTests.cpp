/*
 * Checks that the preset table has a title, a description and every control value for each preset
 * of the listed modules, and that a file on the desktop can take the built-in table's place. The
 * table is one shared object that is loaded on demand, so the tests destroy it whenever it has to
 * be read afresh.
 */
#include "BinaryData.h"
#include "State/TPCentral.h"

#include <gtest/gtest.h>

namespace OVM::TechnicalPresets
{
namespace
{
    struct PresetTable : testing::Test
    {
        // Without this, a table loaded from one test's desktop file would still be there in the
        // next test.
        ~PresetTable() override { Central::Destroy(); }
    };

    template <typename Preset, typename Control>
    void expectCompleteModule()
    {
        const auto key = getModuleKey (Preset {});

        for (const auto& [preset, identifier] : MultipleChoiceOptions<Preset>::toIdentifier())
        {
            EXPECT_TRUE (Central::getPresetTitle (key, preset).isNotEmpty()
                         && Central::getPresetDescription (key, preset).isNotEmpty());

            for (const auto& [control, name] : MultipleChoiceOptions<Control>::toIdentifier())
                EXPECT_FALSE (Central::get()->getControlVar (key, identifier, name).isVoid())
                    << identifier.toString() << " " << name.toString();
        }

        // Presets count from 1, so with three of them 0 and 4 are the nearest numbers outside.
        // They must give an empty title.
        for (const auto outside : { 0, (int) MultipleChoiceOptions<Preset>::toIndex().size() + 1 })
            EXPECT_EQ (Central::getPresetTitle (key, outside), "");
    }

    float getVoiceTarget()
    {
        return Central::getControlValue<float> (Choice<VoiceLevelPreset::Preset>(), Controls::Leveler::TargetRMS);
    }
} // namespace

TEST_F (PresetTable, HasEveryControlOfEveryPreset)
{
    expectCompleteModule<VoiceLevelPreset::Preset, Controls::Leveler>();
    expectCompleteModule<VoiceDynamicsPreset::Preset, Controls::Compressor>();
    expectCompleteModule<MusicLevelingPreset::Preset, Controls::Ducker>();
    expectCompleteModule<DuckingPreset::Preset, Controls::Ducker>();
    expectCompleteModule<MasterDynamicsPreset::Preset, Controls::Compressor>();
    expectCompleteModule<MasteringPreset::Preset, Controls::Mastering>();
    expectCompleteModule<SoundFXLevelingPreset::Preset, Controls::SoundFXLeveling>();
    expectCompleteModule<SoundFXDuckingPreset::Preset, Controls::SoundFXDucking>();

    EXPECT_EQ (Central::getPresetTitle ({ SoundGoalType::MusicLeveling, SourceType::Music }, 3), "Medium");
}

TEST_F (PresetTable, IsReplacedByADesktopFileThatParses)
{
    const auto file =
        juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("TechnicalPresets.xml");
    const auto edited = juce::String (BinaryData::TechnicalPresets_xml).replace ("-15.0", "-12.0");
    ASSERT_TRUE (file.create());

    // The target tells which table was loaded: -12 is the edited file, -15 the built-in table
    // after a file cut short. A file that parses but has no presets still replaces the table, so
    // its missing value reads as 0.
    for (const auto& [text, target] :
         { std::pair { edited, -12.0f }, { edited.dropLastCharacters (50), -15.0f }, { "<Empty/>", 0.0f } })
    {
        file.replaceWithText (text);
        // The next access loads the table again and only then sees the new text.
        Central::Destroy();
        EXPECT_EQ (getVoiceTarget(), target);
    }
}
} // namespace OVM::TechnicalPresets
