/*
 * Gives the table of effect options. The unnamed argument only selects this overload by its type,
 * so its value has no influence.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::AudioEffectType
{
OptionTable<Type> getOptionTable (Type)
{
    return {
        { Gain, DVT::AudioEffectType::Gain, "Gain" },
        { MakeMono, DVT::AudioEffectType::MakeMono, "Make Mono" },
        { Compressor, DVT::AudioEffectType::Compressor, "Compressor" },
        { Limiter, DVT::AudioEffectType::Limiter, "Limiter" },
        { LowCut, DVT::AudioEffectType::LowCut, "Low Cut" },
    };
}
} // namespace OVM::AudioEffectType
