/*
 * Draws random values until one lies far enough from the current one, then reports it to the host.
 */
#include "Plugin/DirtyStateParameter.h"

namespace OVM
{
constexpr float smallestMove = 0.001f;

const juce::String DirtyStateParameter::ID { "SvSP" };
const juce::String DirtyStateParameter::Name { "Save State Parm" };

DirtyStateParameter::DirtyStateParameter() : AudioParameterFloat (ID, Name, juce::NormalisableRange (0.0f, 1.0f), 0.0f)
{
}

void DirtyStateParameter::setDirty()
{
    const auto current = get();
    auto next = current;

    // The distance starts at 0, so at least one value is drawn.
    for (juce::Random random; std::abs (next - current) < smallestMove;)
        next = random.nextFloat();

    setValueNotifyingHost (next);
}
} // namespace OVM
