/*
 * Lists the play states in the order of their values, from Initial as 1 to Inactive as 10. Each
 * row joins a value to its identifier, such as "InstancePlayState.Playing", and to a label with
 * spaces. A state inserted in the middle of the enumeration would renumber those after it.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::InstancePlayState
{
OptionTable<State> getOptionTable (State)
{
    return {
        { Initial, DVT::InstancePlayState::Initial, "Initial" },
        { Prepare, DVT::InstancePlayState::Prepare, "Prepare" },
        { ProcessRealTime, DVT::InstancePlayState::ProcessRealTime, "Process Real Time" },
        { ProcessNonRealTime, DVT::InstancePlayState::ProcessNonRealTime, "Process Non Real Time" },
        { Release, DVT::InstancePlayState::Release, "Release" },
        { ReleaseTooShortNonRealTimeBrindlowClone, DVT::InstancePlayState::ReleaseTooShortNonRealTimeBrindlowClone,
          "Release Too Short Non Real Time Brindlow Clone" },
        { Playing, DVT::InstancePlayState::Playing, "Playing" },
        { Rendering, DVT::InstancePlayState::Rendering, "Rendering" },
        { Stopped, DVT::InstancePlayState::Stopped, "Stopped" },
        { Inactive, DVT::InstancePlayState::Inactive, "Inactive" },
    };
}
} // namespace OVM::InstancePlayState
