/*
 * Gives the master dynamics options, whose labels all differ from their names: Natural reads
 * "General" and Rigid reads "Max".
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::MasterDynamicsPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Natural, DVT::MasterDynamicsPreset::Natural, "General" },
        { Loud, DVT::MasterDynamicsPreset::Loud, "Boost" },
        { Rigid, DVT::MasterDynamicsPreset::Rigid, "Max" },
    };
}
} // namespace OVM::MasterDynamicsPreset
