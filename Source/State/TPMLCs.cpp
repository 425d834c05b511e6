/*
 * Pairs each control with the identifier that names it in the preset table, with one overload for
 * each enumeration. The parameters have no names because their values are not used: the argument's
 * type alone picks the table.
 */
#include "State/TPMLCs.h"

#include "Core/Identifiers.h"

namespace OVM::TechnicalPresets::Controls
{
// An enumerator without a row still compiles, so an enumeration and its table must be changed
// together.
OptionTable<Leveler> getOptionTable (Leveler)
{
    return {
        { Leveler::TargetRMS, LevelerControl::TargetRMS },
        { Leveler::Flux, LevelerControl::Flux },
        { Leveler::Amount, LevelerControl::Amount },
    };
}

// TargetRMS occurs in four of the enumerations, and each takes the constant from its own group of
// identifiers.
OptionTable<Ducker> getOptionTable (Ducker)
{
    return {
        { Ducker::Reduction, DuckerControl::Reduction },
        { Ducker::TargetRMS, DuckerControl::TargetRMS },
        { Ducker::DoMakeup, DuckerControl::DoMakeup },
    };
}

// Threshold, PreThreshold and PostThreshold are three separate controls, each with a row of its
// own.
OptionTable<Compressor> getOptionTable (Compressor)
{
    return {
        { Compressor::Attack, CompressorControl::Attack },
        { Compressor::Release, CompressorControl::Release },
        { Compressor::Ratio, CompressorControl::Ratio },
        { Compressor::Threshold, CompressorControl::Threshold },
        { Compressor::Makeup, CompressorControl::Makeup },
        { Compressor::PreThreshold, CompressorControl::PreThreshold },
        { Compressor::PostThreshold, CompressorControl::PostThreshold },
    };
}

OptionTable<Mastering> getOptionTable (Mastering)
{
    return {
        { Mastering::TargetRMS, MasteringControl::TargetRMS },
        { Mastering::DoMakeup, MasteringControl::DoMakeup },
    };
}

// The control names match those of Mastering, but the types differ and do not convert into each
// other, so neither table can be picked for the other.
OptionTable<SoundFXLeveling> getOptionTable (SoundFXLeveling)
{
    return {
        { SoundFXLeveling::TargetRMS, SoundFXLevelingControl::TargetRMS },
        { SoundFXLeveling::DoMakeup, SoundFXLevelingControl::DoMakeup },
    };
}

OptionTable<SoundFXDucking> getOptionTable (SoundFXDucking)
{
    return {
        { SoundFXDucking::DoDucking, SoundFXDuckingControl::DoDucking },
        { SoundFXDucking::DuckingAmount, SoundFXDuckingControl::DuckingAmount },
    };
}
} // namespace OVM::TechnicalPresets::Controls
