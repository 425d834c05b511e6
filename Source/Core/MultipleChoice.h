// An enumerated value that is stored as its option's identifier, and the tables that translate it. Any thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
// One row of an enumeration's table: the value used in code, the name it is stored under and the
// text the user sees. A row that leaves out the text shows as an empty string.
template <typename E>
struct OptionRow
{
    E option;
    juce::Identifier identifier;
    const char* displayText = "";
};

/** What an enumeration's `getOptionTable (E)`, declared beside it, returns. */
template <typename E>
using OptionTable = std::vector<OptionRow<E>>;

template <typename E>
struct MultipleChoiceOptions
{
    using Enum = E;

    static const std::map<E, juce::Identifier>& toIdentifier()
    {
        // Built on the first call, which the language makes thread-safe, and kept for good, so
        // callers may hold on to the reference.
        static const auto identifierMap = column<juce::Identifier> (&OptionRow<E>::identifier);
        return identifierMap;
    }

    static const std::map<E, juce::String>& toGUIString()
    {
        static const auto stringMap = column<juce::String> (&OptionRow<E>::displayText);
        return stringMap;
    }

    static const std::map<E, int>& toIndex()
    {
        // The index is the enumerator's own number, not the place of its row: an option declared
        // as 5 in the second row has index 5. E has to be an unscoped enumeration, since it must
        // convert to int by itself.
        static const auto intMap = column<int> (&OptionRow<E>::option);
        return intMap;
    }

private:
    // Pairs each option with one member of its row. The argument of getOptionTable() only selects
    // the overload for E, its value means nothing. If an option has two rows, emplace() keeps the
    // first.
    template <typename Value, typename Member>
    static std::map<E, Value> column (Member member)
    {
        std::map<E, Value> result;

        for (const auto& row : getOptionTable (E {}))
            result.emplace (row.option, row.*member);

        return result;
    }
};

/** Always holds an option: whatever names none gives option 1. */
template <typename Options>
struct MultipleChoice
{
    using Enum = typename Options::Enum;

    MultipleChoice() = default;
    MultipleChoice (Enum option) : value (option) {}
    explicit MultipleChoice (const juce::Identifier& identifier) { setFromIdentifier (identifier); }

    static MultipleChoice fromIndex (int index)
    {
        MultipleChoice choice;
        choice.setFromIndex (index);
        return choice;
    }

    void setFromIndex (int index) { choose (Options::toIndex(), index); }
    void setFromIdentifier (const juce::Identifier& identifier) { choose (Options::toIdentifier(), identifier); }

    // The three getters use at(), which throws for a value without a row. The constructor from an
    // Enum takes its value unchecked, so each enumerator in use needs a row.
    int getIndex() const { return Options::toIndex().at (value); }
    const juce::Identifier& getIdentifier() const { return Options::toIdentifier().at (value); }
    const juce::String& getGUIString() const { return Options::toGUIString().at (value); }

    // A choice whose `set` is false equals nothing, not even itself.
    bool operator== (const MultipleChoice& other) const { return set && other.set && value == other.value; }

    Enum value = firstOption;
    bool set = true;

private:
    // The fallback and the default, so each table needs a row for the enumerator with the value 1.
    static constexpr auto firstOption = static_cast<Enum> (1);

    template <typename Key>
    void choose (const std::map<Enum, Key>& table, const Key& key)
    {
        // Searches the table backwards, from the stored form to the option. The map is sorted by
        // option, so the lowest wins if two share a key. With options 1 to 4, index 9 stops a
        // debug build at the assertion and otherwise gives option 1.
        const auto found = std::ranges::find_if (table, [&] (const auto& entry) { return entry.second == key; });
        jassert (found != table.end());
        value = found != table.end() ? found->first : firstOption;
        set = true;
    }
};

template <typename E>
using Choice = MultipleChoice<MultipleChoiceOptions<E>>;
} // namespace OVM

template <typename Options>
struct juce::VariantConverter<OVM::MultipleChoice<Options>>
{
    static OVM::MultipleChoice<Options> fromVar (const var& v)
    {
        // An Identifier must not be made from an empty string, so a void or empty value becomes a
        // null one.
        const auto text = v.toString();
        return OVM::MultipleChoice<Options> (text.isEmpty() ? Identifier() : Identifier (text));
    }

    // Stores the name and not the number, so renumbering the enumeration leaves saved values
    // valid.
    static var toVar (const OVM::MultipleChoice<Options>& choice) { return choice.getIdentifier().toString(); }
};
