/*
 * Shows the presets above the explanation panel that is shared under the instance's ID, and looks
 * that panel up again whenever the instance reports a changed property.
 */
#include "Editor/ControlsCMP.h"

#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
ControlsCMP::ControlsCMP (const juce::ValueTree& instanceNode)
    : instance (instanceNode), technicalPresets (instanceNode)
{
    addAndMakeVisible (technicalPresets);
    instance.setOnPropertyChanged ([this] { updateInstanceID(); });
    updateInstanceID();
}

void ControlsCMP::updateInstanceID()
{
    // `previous` keeps the old panel alive until it has been removed. An unchanged ID gives the
    // same panel, which then stays in place.
    const auto previous = std::exchange (explanation, ExplanationCMP::get (instance.id));

    if (previous != explanation)
        removeChildComponent (previous.get());

    addAndMakeVisible (*explanation);
    resized();
}

void ControlsCMP::resized()
{
    constexpr auto gap = OrvoLookAndFeel::gap;

    auto area = getLocalBounds();
    // The maximum keeps the height from going negative while the component is lower than the gap.
    explanation->setBounds (area.removeFromBottom (std::max (0, (getHeight() - gap) / 2)));
    technicalPresets.setBounds (area.withTrimmedBottom (gap));
}
} // namespace OVM
