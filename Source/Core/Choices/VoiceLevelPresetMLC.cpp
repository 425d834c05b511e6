/*
 * Gives the voice level options, with labels that describe the source and not the treatment it
 * gets.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::VoiceLevelPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Constant, DVT::VoiceLevelPreset::Constant, "Constant Source" },
        { VaryingMaterial, DVT::VoiceLevelPreset::VaryingMaterial, "Varying Source(s)" },
    };
}
} // namespace OVM::VoiceLevelPreset
