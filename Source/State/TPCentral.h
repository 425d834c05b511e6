// The preset table: the control values, title and description of every preset. It is embedded, and a file
// TechnicalPresets.xml on the desktop replaces it. Message thread, or a holder of its lock.
#pragma once

#include "State/TPDVTs.h"
#include "State/TPMLCs.h"

namespace OVM::TechnicalPresets
{
using ModuleKey = std::pair<Choice<SoundGoalType::Type>, Choice<SourceType::Type>>;

// The module that each preset enumeration belongs to.
// clang-format off
inline ModuleKey getModuleKey (VoiceLevelPreset::Preset)      { return { SoundGoalType::Leveling, SourceType::Voice }; }
inline ModuleKey getModuleKey (VoiceDynamicsPreset::Preset)   { return { SoundGoalType::Dynamics, SourceType::Voice }; }
inline ModuleKey getModuleKey (MusicLevelingPreset::Preset)   { return { SoundGoalType::MusicLeveling, SourceType::Music }; }
inline ModuleKey getModuleKey (DuckingPreset::Preset)         { return { SoundGoalType::Ducking, SourceType::Music }; }
inline ModuleKey getModuleKey (MasterDynamicsPreset::Preset)  { return { SoundGoalType::Dynamics, SourceType::Master }; }
inline ModuleKey getModuleKey (MasteringPreset::Preset)       { return { SoundGoalType::Mastering, SourceType::Master }; }
inline ModuleKey getModuleKey (SoundFXLevelingPreset::Preset) { return { SoundGoalType::SoundFXLeveling, SourceType::SoundFX }; }
inline ModuleKey getModuleKey (SoundFXDuckingPreset::Preset)  { return { SoundGoalType::SoundFXDucking, SourceType::SoundFX }; }
// clang-format on

class Central
{
public:
    /** Loads the table on the first call, and on the first after Destroy(). */
    static std::shared_ptr<Central> get();
    static void Destroy();

    Central();
    ~Central();

    /** Void when the table has no such value. */
    juce::var getControlVar (const ModuleKey&, const juce::Identifier& preset, const juce::Identifier& control) const;

    /** 0 or false when the table has no such value. */
    template <typename T, typename PresetChoice, typename Control>
    static T getControlValue (const PresetChoice& preset, Control control)
    {
        return get()->getControlVar (getModuleKey (preset.value), preset.getIdentifier(),
                                     Controls::getIdentifier (control));
    }

    // The index counts from 1. Empty when there is no such preset.
    static juce::String getPresetTitle (const ModuleKey&, int presetIndex);
    static juce::String getPresetDescription (const ModuleKey&, int presetIndex);

private:
    PresetDVT getPreset (const ModuleKey&, int presetIndex) const;

    std::unique_ptr<CentralDVT> table;
};
} // namespace OVM::TechnicalPresets
