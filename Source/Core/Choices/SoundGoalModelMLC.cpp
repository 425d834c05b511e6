/*
 * Gives the goal models. OnOff has the label "On/Off" but the identifier "SoundGoalModel.OnOff",
 * without the slash.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::SoundGoalModel
{
OptionTable<Model> getOptionTable (Model)
{
    return {
        { Presets, DVT::SoundGoalModel::Presets, "Presets" },
        { OnOff, DVT::SoundGoalModel::OnOff, "On/Off" },
        { Secondary, DVT::SoundGoalModel::Secondary, "Secondary" },
    };
}
} // namespace OVM::SoundGoalModel
