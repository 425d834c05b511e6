/*
 * Turns the saved node of an instance into maps from position to value and compares two sets of
 * them, which shows whether the instance's decisions have changed.
 */
#include "Lab/Curves.h"

#include "Core/Identifiers.h"

namespace OVM::Lab
{
Curves getCurves (const juce::ValueTree& instanceNode)
{
    Curves curves;

    // A node without this child gives no curves. An effect without points still gives an empty
    // one, so curves and effects keep the same index.
    for (const auto& effect : instanceNode.getChildWithName (DVT::Instance::Effects))
    {
        auto& curve = curves.emplace_back();

        for (const auto& point : effect)
            curve[point[DVT::EffectBreakPoint::SampleInHost]] = point[DVT::EffectBreakPoint::Value];
    }

    return curves;
}

bool areAlike (const Curves& first, const Curves& second, double toleranceDb)
{
    const auto isNumber = [] (const juce::String& text) { return text.containsOnly ("0123456789+-.e"); };
    const auto toDb = [] (const juce::String& text) { return juce::Decibels::gainToDecibels (text.getDoubleValue()); };

    // Numbers are compared by their ratio in dB, even frequencies: with 0.01 dB, 1000 and 1001 are
    // alike (0.0087 dB apart), 1000 and 1002 are not (0.017 dB).
    const auto pointsAreAlike = [&] (const Curve::value_type& a, const Curve::value_type& b)
    {
        return a == b
               || (a.first == b.first && isNumber (a.second) && isNumber (b.second)
                   && std::abs (toDb (a.second) - toDb (b.second)) <= toleranceDb);
    };

    return std::ranges::equal (first, second,
                               [&] (auto& a, auto& b) { return std::ranges::equal (a, b, pointsAreAlike); });
}
} // namespace OVM::Lab
