/*
 * Gives the source types, from Voice as 1 to SoundFX as 4, with labels that equal their names.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::SourceType
{
OptionTable<Type> getOptionTable (Type)
{
    return {
        { Voice, DVT::SourceType::Voice, "Voice" },
        { Music, DVT::SourceType::Music, "Music" },
        { Master, DVT::SourceType::Master, "Master" },
        { SoundFX, DVT::SourceType::SoundFX, "SoundFX" },
    };
}
} // namespace OVM::SourceType
