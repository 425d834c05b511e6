#include "Editor/MouseRouter.h"

#if JUCE_LINUX
namespace OVM
{
constexpr int routingIntervalMs = 50; // well before a wrong editor would start to explain

MouseRouter::MouseRouter (juce::Component& editorToServe) : editor (editorToServe)
{
    startTimer (routingIntervalMs);
}

void MouseRouter::timerCallback()
{
    auto* window = editor.getPeer();

    if (window == nullptr || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    const auto position = windowSystem->findMouseIn (*window);

    if (std::exchange (mouseWasInside, position.has_value()) || ! position)
        return;

    // This changes only the framework's idea of the order. The move that it has sent astray is then repeated.
    window->handleBroughtToFront();
    window->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, *position,
                              juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                              juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}
} // namespace OVM
#endif
