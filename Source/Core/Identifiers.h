// Every node type, property name and stored option text. Immutable after the module has loaded; any thread.
#pragma once

#include "Core/Juce.h"

// Identifiers.cpp defines the constants by including this file with another OVM_IDENTIFIER.
#ifndef OVM_IDENTIFIER
#define OVM_IDENTIFIER(name, text) extern const juce::Identifier name;
#endif

// Applies OVM_IDENTIFIER to each of up to sixteen names.
#define OVM_NEXT_NAME(prefix, name, ...)                                                                               \
    OVM_IDENTIFIER (name, prefix #name) __VA_OPT__ (OVM_NEXT_NAME_LATER OVM_NO_ARGUMENTS (prefix, __VA_ARGS__))
// Names OVM_NEXT_NAME indirectly, because the preprocessor does not expand a macro again within
// its own expansion. One scan leaves this name with () behind it, and the next turns the two into
// OVM_NEXT_NAME and takes one more name from the list.
#define OVM_NEXT_NAME_LATER() OVM_NEXT_NAME
// Delays the call of OVM_NEXT_NAME_LATER: when this becomes (), the scan has already passed that
// name. With plain parentheses the call would happen inside OVM_NEXT_NAME, where the result can no
// longer expand.
#define OVM_NO_ARGUMENTS ()
#define OVM_RESCAN(...) __VA_ARGS__
// Gives its argument five more scans: one before it enters the innermost OVM_RESCAN, then one
// after each of the four.
#define OVM_RESCAN_4(...) OVM_RESCAN (OVM_RESCAN (OVM_RESCAN (OVM_RESCAN (__VA_ARGS__))))
// The first name is taken before any rescan, and each OVM_RESCAN_4 adds five, which makes 1 + 3 *
// 5 = 16. A seventeenth name would stay behind as an unexpanded call and fail to compile. The
// longest family below, Instance, has eleven.
#define OVM_NAMES(...) OVM_RESCAN_4 (OVM_RESCAN_4 (OVM_RESCAN_4 (OVM_NEXT_NAME (__VA_ARGS__))))

// clang-format off
/** A namespace of constants such as Instance::ID, whose text is "Instance.ID". */
#define OVM_DOTTED(family, ...) namespace family { OVM_NAMES (#family ".", __VA_ARGS__) }

/** A namespace of constants such as KeyIDs::uuid, whose text is "uuid". */
#define OVM_BARE(family, ...) namespace family { OVM_NAMES ("", __VA_ARGS__) }

namespace OVM::DVT
{
// The prefix keeps apart names that recur, such as "Global.Version" and "Instance.Version".
// Renaming a constant or its family also changes the text, which then no longer matches what is
// already stored.
OVM_DOTTED (Global, Global, Version, Instance)
OVM_DOTTED (Instance, ID, ClonedFromID, Version, PlayState, LastPlayStateUpdate, IsActive, ChannelInfo, CurrentData,
            Analysis, SoundGoals, Effects)
OVM_DOTTED (ChannelInfo, Type)
OVM_DOTTED (CurrentData, SampleRate, SampleInHostRealTime, SampleInHostLookAhead, InMeterValue, OutMeterValue,
            CompressorReduction)
OVM_DOTTED (Analysis, AnalysisModule)
OVM_DOTTED (AnalysisModule, Type, MostRecentTimeStamp, AnalysisBlock)
OVM_DOTTED (AnalysisBlock, StartSample, TimeStamp, BufferLength, Hash, Data)
OVM_DOTTED (SoundGoals, SoundGoalModule)
OVM_DOTTED (SoundGoalModule, Type, BelongsToSourceType, Model, Bypass, PresetIndex, Amount)
OVM_DOTTED (Effects, AudioEffect)
OVM_DOTTED (AudioEffect, Type, BelongsToSourceType, BelongsToSoundGoal, LastUpdate, LastAudibleUpdate, BreakPoint)
OVM_DOTTED (EffectBreakPoint, SampleInHost, Value)

// The options of the enumerations in Choices/
OVM_DOTTED (SourceType, Voice, Music, Master, SoundFX)
OVM_DOTTED (SoundGoalType, Ducking, Leveling, Mastering, MakeMono, Dynamics, Limiter, LowCut, MusicLeveling,
            SoundFXLeveling, SoundFXDucking)
OVM_DOTTED (SoundGoalModel, Presets, OnOff, Secondary)
OVM_DOTTED (AnalysisModuleType, Loudness)
OVM_DOTTED (AudioEffectType, Gain, MakeMono, Compressor, Limiter, LowCut)
OVM_DOTTED (InstancePlayState, Initial, Prepare, ProcessRealTime, ProcessNonRealTime, Release,
            ReleaseTooShortNonRealTimeBrindlowClone, Playing, Rendering, Stopped, Inactive)
OVM_DOTTED (KnowledgeState, MissingInfo, KnownUnknown, SuspectedUnknown, UpdatedVeryShortAgo, UpdatedShortAgo,
            UpdatedMediumAgo, UpdatedLongAgo)
OVM_DOTTED (LatencySetting, Zero, TwoToThe11, TwoToThe12, TwoToThe13, TwoToThe14, TwoToThe15, TwoToThe16)
OVM_DOTTED (VoiceLevelPreset, Constant, VaryingMaterial)
OVM_DOTTED (VoiceDynamicsPreset, Natural, Control, Flat)
OVM_DOTTED (MusicLevelingPreset, Quiet, Medium, Loud, Loudest, Contrast, Custom3)
OVM_DOTTED (DuckingPreset, Quiet, Medium, Loud)
OVM_DOTTED (MasterDynamicsPreset, Natural, Loud, Rigid)
OVM_DOTTED (MasteringPreset, Online, Broadcast, Archive)
OVM_DOTTED (SoundFXLevelingPreset, L1, L2, L3, L4, L5, Off)
OVM_DOTTED (SoundFXDuckingPreset, Subtle, Obvious, Off)
} // namespace OVM::DVT

namespace OVM::TechnicalPresets::IDs
{
// The text holds only the innermost namespace: TechnicalPresets::IDs::Preset::Name is
// "Preset.Name". A family of the same name elsewhere would therefore share its texts, even from
// another outer namespace.
OVM_DOTTED (TechnicalPresets, Central)
OVM_DOTTED (Central, Module)
OVM_DOTTED (Module, Type, BelongsToSourceType, DefaultPresetIndex, Preset)
OVM_DOTTED (Preset, ID, Name, Description, Control)
OVM_DOTTED (Control, Type, Value)
} // namespace OVM::TechnicalPresets::IDs

namespace OVM::TechnicalPresets::Controls
{
// TargetRMS belongs to four of these families, and each has its own identifier, so
// "LevelerControl.TargetRMS" does not match "MasteringControl.TargetRMS".
OVM_DOTTED (LevelerControl, TargetRMS, Flux, Amount)
OVM_DOTTED (DuckerControl, Reduction, TargetRMS, DoMakeup)
OVM_DOTTED (CompressorControl, Attack, Release, Ratio, Threshold, Makeup, PreThreshold, PostThreshold)
OVM_DOTTED (MasteringControl, TargetRMS, DoMakeup)
OVM_DOTTED (SoundFXLevelingControl, TargetRMS, DoMakeup)
OVM_DOTTED (SoundFXDuckingControl, DoDucking, DuckingAmount)
} // namespace OVM::TechnicalPresets::Controls

namespace OVM::Analytics
{
// Without a prefix, equal names make equal identifiers: EventCategoryIDs::instantiation and
// AchievementIDs::instantiation compare as the same. What such a text means depends on where it is
// used.
OVM_BARE (EventTypeIDs, session, screenview, event)
OVM_BARE (KeyIDs, uuid, appname, appversion)
OVM_BARE (SessionControlIDs, sessioncontrolkey, start, end)
OVM_BARE (EventCategoryIDs, eventcategorykey, achievement, instantiation, render, host)
OVM_BARE (EventActionIDs, eventactionkey, instantiatevoice, instantiatemusic, instantiatemaster, instantiatesoundfx,
          hostdescription, hostos, hostosdetails, hostname, hostnamedetails)
OVM_BARE (EventLabelIDs, eventlabelkey)
OVM_BARE (AchievementIDs, instantiation, openeditor, newaudioanalysis, settingschange, startrendering)
OVM_BARE (ScreenNameIDs, screennamekey, unset, external)
} // namespace OVM::Analytics

namespace OVM::Version
{
// The underscore in update_ is part of the text too, since the macro quotes the name as it stands.
OVM_BARE (KeyIDs, update_, version, success, error, message, major, minor, patch, suffix, notes)
} // namespace OVM::Version
// clang-format on
