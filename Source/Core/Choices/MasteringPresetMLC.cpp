/*
 * Gives the mastering options, whose labels match their names, while the identifiers carry a
 * prefix, as in "MasteringPreset.Online".
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::MasteringPreset
{
OptionTable<Preset> getOptionTable (Preset)
{
    return {
        { Online, DVT::MasteringPreset::Online, "Online" },
        { Broadcast, DVT::MasteringPreset::Broadcast, "Broadcast" },
        { Archive, DVT::MasteringPreset::Archive, "Archive" },
    };
}
} // namespace OVM::MasteringPreset
