/*
 * Gives the effects ducking options. Off is an ordinary option with the value 3, not a missing or
 * zero value.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::SoundFXDuckingPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Subtle, DVT::SoundFXDuckingPreset::Subtle, "Subtle" },
        { Obvious, DVT::SoundFXDuckingPreset::Obvious, "Obvious" },
        { Off, DVT::SoundFXDuckingPreset::Off, "Off" },
    };
}
} // namespace OVM::SoundFXDuckingPreset
