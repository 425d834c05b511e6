// A row of radio buttons that looks like one control, keyed by the indices of an enumeration's options.
// Message thread.
#pragma once

#include "Core/MultipleChoice.h"

namespace OVM::Segments
{
template <typename ButtonType>
using Map = std::map<int, std::unique_ptr<ButtonType>>;

/** One button for each option of E, as children of `row`. `makeButton` is given the option's index. */
template <typename E, typename Factory>
auto create (juce::Component& row, juce::Button::Listener& listener, Factory makeButton)
{
    using Options = MultipleChoiceOptions<E>;
    constexpr int radioGroup = 1;

    std::map<int, decltype (makeButton (0))> buttons;

    for (const auto& [option, index] : Options::toIndex())
    {
        auto& button = *(buttons[index] = makeButton (index));
        row.addAndMakeVisible (button);
        button.setButtonText (Options::toGUIString().at (option));
        button.setClickingTogglesState (true);
        button.addListener (&listener);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setRadioGroupId (radioGroup);
    }

    buttons.begin()->second->setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons.rbegin()->second->setConnectedEdges (juce::Button::ConnectedOnLeft);
    return buttons;
}

/** Switches that button on and the others off, without a click. */
template <typename ButtonType>
void show (const Map<ButtonType>& buttons, int index)
{
    for (const auto& [key, button] : buttons)
        button->setToggleState (key == index, juce::dontSendNotification);
}

/** The index that a click has chosen. None for the button that its group switches off, which reports a click too. */
template <typename ButtonType>
std::optional<int> chosenBy (const Map<ButtonType>& buttons, const juce::Button* clicked)
{
    for (const auto& [key, button] : buttons)
        if (button.get() == clicked && button->getToggleState())
            return key;

    return std::nullopt;
}

/** Fills the area with equal gaps, also at both ends. The rounding is spread over the buttons' widths. */
template <typename ButtonType>
void layOut (const Map<ButtonType>& buttons, juce::Rectangle<int> area, int gap)
{
    const auto count = (int) buttons.size();
    const auto width = (float) std::max (area.getWidth() - gap * count - gap, 0) / (float) std::max (count, 1);
    auto x = (float) (area.getX() + gap);

    for (const auto& [key, button] : buttons)
    {
        const auto next = x + width + (float) gap;
        button->setBounds (area.withLeft (juce::roundToInt (x)).withRight (juce::roundToInt (next) - gap));
        x = next;
    }
}
} // namespace OVM::Segments
