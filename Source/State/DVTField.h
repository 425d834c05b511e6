// One property of a node, as a value of one type. Message thread, or a holder of its lock.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
/** Unlike a juce::CachedValue, which a listener of its own refreshes, it reads the node each time. So it is right
    inside any other listener's callback too, and it can be made and dropped on any thread.
*/
template <typename T>
class DVTField
{
public:
    DVTField (const juce::ValueTree& owner, const juce::Identifier& name) : node (owner), property (name) {}
    DVTField (const DVTField&) = default;

    /** A missing property reads as the type's default. */
    T get() const
    {
        const auto* stored = node.getPropertyPointer (property);
        return stored != nullptr ? juce::VariantConverter<T>::fromVar (*stored) : T {};
    }

    operator T() const { return get(); }

    /** Writing what the node already holds, be it as text, notifies nobody. */
    DVTField& operator= (const T& value)
    {
        if (node.isValid() && ! (node.hasProperty (property) && value == get()))
            node.setProperty (property, juce::VariantConverter<T>::toVar (value), nullptr);

        return *this;
    }

    DVTField& operator= (const DVTField& other) { return *this = other.get(); }

private:
    juce::ValueTree node;
    juce::Identifier property;
};
} // namespace OVM
