// Damages XML documents at random, the same way for the same seed.
#pragma once

#include "Support/Effort.h"

namespace OVM::Test
{
class Mutator
{
public:
    /** Changes values and elements, and for some documents the bytes as well, which seldom leaves them well-formed. */
    std::string mutate (const juce::String& xml);

    std::string mutateBytes (std::string bytes);

    juce::Random random { getSeed() };

private:
    void mutateElement (juce::XmlElement& root);
    juce::String chooseValue (const juce::String& old, const juce::XmlElement& donor);

    template <typename List>
    auto& pick (const List& list)
    {
        return std::data (list)[random.nextInt ((int) std::size (list))];
    }
};
} // namespace OVM::Test
