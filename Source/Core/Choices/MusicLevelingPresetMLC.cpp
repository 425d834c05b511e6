/*
 * Labels the music levels with a count of strokes, so the fourth is "IIII" and not "IV". Contrast
 * continues the count with five, and Custom3 reads "Off".
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::MusicLevelingPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Quiet, DVT::MusicLevelingPreset::Quiet, "I" },
        { Medium, DVT::MusicLevelingPreset::Medium, "II" },
        { Loud, DVT::MusicLevelingPreset::Loud, "III" },
        { Loudest, DVT::MusicLevelingPreset::Loudest, "IIII" },
        { Contrast, DVT::MusicLevelingPreset::Contrast, "IIIII" },
        { Custom3, DVT::MusicLevelingPreset::Custom3, "Off" },
    };
}
} // namespace OVM::MusicLevelingPreset
