/*
 * Pins the stored form of the choices: a text made of family, dot and option, and an index that
 * counts from 1. expectOptions() checks one enumeration in both directions, and the last test
 * feeds in values that match no option.
 */
#include "Core/Choices/Choices.h"

#include <gtest/gtest.h>

namespace OVM
{
// The names are split at spaces and stand in index order. With "Voice Music Master SoundFX", the
// second turn expects index 2 to give "SourceType.Music" and that text to give 2 again.
template <typename E>
static void expectOptions (const juce::String& family, const juce::String& names)
{
    using Converter = juce::VariantConverter<Choice<E>>;
    auto index = 0;

    for (const auto& name : juce::StringArray::fromTokens (names, false))
    {
        const auto stored = family + "." + name;
        EXPECT_EQ (Converter::toVar (Choice<E>::fromIndex (++index)).toString(), stored);
        EXPECT_EQ (Converter::fromVar (stored).getIndex(), index) << stored;
    }

    // The loop sees only the names it was given; the size shows that the enumeration has no
    // others.
    EXPECT_EQ ((int) MultipleChoiceOptions<E>::toIndex().size(), index) << family;
}

// Renaming or reordering an option fails here, because a project saved before would then be read
// differently.
TEST (MultipleChoice, KeepsTheTextsAndIndicesThatSavedProjectsHold)
{
    expectOptions<SourceType::Type> ("SourceType", "Voice Music Master SoundFX");
    expectOptions<SoundGoalType::Type> ("SoundGoalType", "Ducking Leveling Mastering MakeMono Dynamics Limiter LowCut "
                                                         "MusicLeveling SoundFXLeveling SoundFXDucking");
    expectOptions<SoundGoalModel::Model> ("SoundGoalModel", "Presets OnOff Secondary");
    expectOptions<AudioEffectType::Type> ("AudioEffectType", "Gain MakeMono Compressor Limiter LowCut");
    expectOptions<InstancePlayState::State> (
        "InstancePlayState", "Initial Prepare ProcessRealTime ProcessNonRealTime Release "
                             "ReleaseTooShortNonRealTimeBrindlowClone Playing Rendering Stopped Inactive");
}

TEST (MultipleChoice, FallsBackToTheFirstOption)
{
    // SourceType has four options, so 5 is the first index past the end.
    for (const auto index : { -1, 0, 5 })
        EXPECT_EQ (Choice<SourceType::Type>::fromIndex (index).value, SourceType::Voice) << index;

    // The texts must match exactly: one of these differs only in case, one lacks the family, and
    // one belongs to another family.
    for (const auto* text : { "", "sourcetype.music", "Music", "SoundGoalType.Leveling" })
        EXPECT_EQ (juce::VariantConverter<Choice<SourceType::Type>>::fromVar (text).value, SourceType::Voice) << text;
}
} // namespace OVM
