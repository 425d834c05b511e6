/*
 * Gives the voice dynamics options. Control reads "General" here, a label that the master dynamics
 * give to Natural.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::VoiceDynamicsPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Natural, DVT::VoiceDynamicsPreset::Natural, "Natural" },
        { Control, DVT::VoiceDynamicsPreset::Control, "General" },
        { Flat, DVT::VoiceDynamicsPreset::Flat, "Max" },
    };
}
} // namespace OVM::VoiceDynamicsPreset
