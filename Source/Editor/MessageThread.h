// For components whose tree callbacks may come on a host's thread. Any holder of the message lock.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
/** On the message thread: false. On any other: true, and the update is called later if the component still exists. */
template <typename ComponentType>
[[nodiscard]] bool deferToMessageThread (ComponentType& component, void (ComponentType::*update)())
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    juce::MessageManager::callAsync (
        [safeComponent = juce::Component::SafePointer (&component), update]
        {
            if (auto* survivor = safeComponent.getComponent())
                (survivor->*update)();
        });

    return true;
}
} // namespace OVM
