/*
 * Gives the ducking options, two of which are labelled unlike their names: Quiet reads "Subtle"
 * and Loud reads "Contrasting".
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::DuckingPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Quiet, DVT::DuckingPreset::Quiet, "Subtle" },
        { Medium, DVT::DuckingPreset::Medium, "Medium" },
        { Loud, DVT::DuckingPreset::Loud, "Contrasting" },
    };
}
} // namespace OVM::DuckingPreset
