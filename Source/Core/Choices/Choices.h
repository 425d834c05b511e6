// The enumerations whose options are stored in trees. An option's value is its index, counted from 1.
// Each has its table in a file of its own. Any thread.
#pragma once

#include "Core/MultipleChoice.h"

/** The kind of audio that an instance handles. */
namespace OVM::SourceType
{
enum Type : int
{
    Voice = 1,
    Music,
    Master,
    SoundFX
};

OptionTable<Type> getOptionTable (Type);
} // namespace OVM::SourceType

namespace OVM::SoundGoalType
{
enum Type : int
{
    Ducking = 1,
    Leveling,
    Mastering,
    MakeMono,
    Dynamics,
    Limiter,
    LowCut,
    MusicLeveling,
    SoundFXLeveling,
    SoundFXDucking
};

OptionTable<Type> getOptionTable (Type);
} // namespace OVM::SoundGoalType

/** How a goal is driven: by an optimizer that follows its preset, not at all, or by another goal's optimizer. */
namespace OVM::SoundGoalModel
{
enum Model : int
{
    Presets = 1,
    OnOff,
    Secondary
};

OptionTable<Model> getOptionTable (Model);
} // namespace OVM::SoundGoalModel

namespace OVM::AnalysisModuleType
{
enum Type : int
{
    Loudness = 1
};

OptionTable<Type> getOptionTable (Type);
} // namespace OVM::AnalysisModuleType

namespace OVM::AudioEffectType
{
enum Type : int
{
    Gain = 1,
    MakeMono,
    Compressor,
    Limiter,
    LowCut
};

OptionTable<Type> getOptionTable (Type);
} // namespace OVM::AudioEffectType

namespace OVM::InstancePlayState
{
enum State : int
{
    Initial = 1,
    Prepare,
    ProcessRealTime,
    ProcessNonRealTime,
    Release,
    ReleaseTooShortNonRealTimeBrindlowClone,
    Playing,
    Rendering,
    Stopped,
    Inactive
};

OptionTable<State> getOptionTable (State);
} // namespace OVM::InstancePlayState

/** How fresh the analysis of a stretch of audio is. */
namespace OVM::KnowledgeState
{
enum State : int
{
    MissingInfo = 1,
    KnownUnknown,
    SuspectedUnknown,
    UpdatedVeryShortAgo,
    UpdatedShortAgo,
    UpdatedMediumAgo,
    UpdatedLongAgo
};

OptionTable<State> getOptionTable (State);
} // namespace OVM::KnowledgeState

/** The look-ahead in samples. */
namespace OVM::LatencySetting
{
enum Setting : int
{
    Zero = 1,
    TwoToThe11,
    TwoToThe12,
    TwoToThe13,
    TwoToThe14,
    TwoToThe15,
    TwoToThe16
};

OptionTable<Setting> getOptionTable (Setting);
} // namespace OVM::LatencySetting

namespace OVM::VoiceLevelPreset
{
enum Preset : int
{
    Constant = 1,
    VaryingMaterial
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::VoiceLevelPreset

namespace OVM::VoiceDynamicsPreset
{
enum Preset : int
{
    Natural = 1,
    Control,
    Flat
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::VoiceDynamicsPreset

namespace OVM::MusicLevelingPreset
{
enum Preset : int
{
    Quiet = 1,
    Medium,
    Loud,
    Loudest,
    Contrast,
    Custom3
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::MusicLevelingPreset

namespace OVM::DuckingPreset
{
enum Preset : int
{
    Quiet = 1,
    Medium,
    Loud
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::DuckingPreset

namespace OVM::MasterDynamicsPreset
{
enum Preset : int
{
    Natural = 1,
    Loud,
    Rigid
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::MasterDynamicsPreset

namespace OVM::MasteringPreset
{
enum Preset : int
{
    Online = 1,
    Broadcast,
    Archive
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::MasteringPreset

namespace OVM::SoundFXLevelingPreset
{
enum Preset : int
{
    L1 = 1,
    L2,
    L3,
    L4,
    L5,
    Off
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::SoundFXLevelingPreset

namespace OVM::SoundFXDuckingPreset
{
enum Preset : int
{
    Subtle = 1,
    Obvious,
    Off
};

OptionTable<Preset> getOptionTable (Preset);
} // namespace OVM::SoundFXDuckingPreset
