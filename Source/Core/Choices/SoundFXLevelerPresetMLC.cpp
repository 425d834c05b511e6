/*
 * Labels the effects levels with as many bars as their number, so L3 reads "|||". Off follows them
 * as an option with the value 6.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::SoundFXLevelingPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { L1, DVT::SoundFXLevelingPreset::L1, "|" },     { L2, DVT::SoundFXLevelingPreset::L2, "||" },
        { L3, DVT::SoundFXLevelingPreset::L3, "|||" },   { L4, DVT::SoundFXLevelingPreset::L4, "||||" },
        { L5, DVT::SoundFXLevelingPreset::L5, "|||||" }, { Off, DVT::SoundFXLevelingPreset::Off, "Off" },
    };
}
} // namespace OVM::SoundFXLevelingPreset
