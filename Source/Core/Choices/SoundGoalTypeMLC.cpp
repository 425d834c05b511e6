/*
 * Gives the sound goals with their labels, which are not unique. Ducking and SoundFXDucking both
 * read "Auto-Ducking", and MusicLeveling and SoundFXLeveling both read "Target Volume". Only the
 * value or the identifier tells such a pair apart, so a label cannot serve as a key.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::SoundGoalType
{
OptionTable<Type> getOptionTable (Type)
{
    return {
        { Ducking, DVT::SoundGoalType::Ducking, "Auto-Ducking" },
        { Leveling, DVT::SoundGoalType::Leveling, "Auto-Volume" },
        { Mastering, DVT::SoundGoalType::Mastering, "Export Target" },
        { MakeMono, DVT::SoundGoalType::MakeMono, "Mono Maker" },
        { Dynamics, DVT::SoundGoalType::Dynamics, "Compression" },
        { Limiter, DVT::SoundGoalType::Limiter, "Limiter" },
        { LowCut, DVT::SoundGoalType::LowCut, "Low Cut" },
        { MusicLeveling, DVT::SoundGoalType::MusicLeveling, "Target Volume" },
        { SoundFXLeveling, DVT::SoundGoalType::SoundFXLeveling, "Target Volume" },
        { SoundFXDucking, DVT::SoundGoalType::SoundFXDucking, "Auto-Ducking" },
    };
}
} // namespace OVM::SoundGoalType
