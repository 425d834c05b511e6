// The controls that a preset gives values for. Any thread.
#pragma once

#include "Core/MultipleChoice.h"

namespace OVM::TechnicalPresets::Controls
{
// Counting starts at 1 here and in the enumerations below, so a value-initialised control, which
// is 0, equals none of the enumerators.
enum class Leveler
{
    TargetRMS = 1,
    Flux,
    Amount
};

enum class Ducker
{
    Reduction = 1,
    TargetRMS,
    DoMakeup
};

enum class Compressor
{
    Attack = 1,
    Release,
    Ratio,
    Threshold,
    Makeup,
    PreThreshold,
    PostThreshold
};

enum class Mastering
{
    TargetRMS = 1,
    DoMakeup
};

enum class SoundFXLeveling
{
    TargetRMS = 1,
    DoMakeup
};

enum class SoundFXDucking
{
    DoDucking = 1,
    DuckingAmount
};

// These share a namespace with the enumerations, so that argument-dependent lookup finds them from
// templates elsewhere.
OptionTable<Leveler> getOptionTable (Leveler);
OptionTable<Ducker> getOptionTable (Ducker);
OptionTable<Compressor> getOptionTable (Compressor);
OptionTable<Mastering> getOptionTable (Mastering);
OptionTable<SoundFXLeveling> getOptionTable (SoundFXLeveling);
OptionTable<SoundFXDucking> getOptionTable (SoundFXDucking);

// The enumeration is deduced from the argument: Ducker::TargetRMS is looked up among the Ducker
// options only. The control must have an entry there.
template <typename Control>
const juce::Identifier& getIdentifier (Control control)
{
    return MultipleChoiceOptions<Control>::toIdentifier().at (control);
}
} // namespace OVM::TechnicalPresets::Controls
