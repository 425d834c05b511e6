/*
 * Pairs the one analysis option with its stored text, "AnalysisModuleType.Loudness", and its
 * label.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::AnalysisModuleType
{
OptionTable<Type> getOptionTable (Type)
{
    return {
        { Loudness, DVT::AnalysisModuleType::Loudness, "Loudness" },
    };
}
} // namespace OVM::AnalysisModuleType
