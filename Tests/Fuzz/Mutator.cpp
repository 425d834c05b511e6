/*
 * Turns well-formed XML into damaged input for the fuzz tests. The text is parsed, changed element
 * by element and written out again, which gives XML that still parses but has wrong contents. Some
 * results are then damaged as raw bytes, so that the parser itself is tried as well. All choices
 * come from the one random generator, whose state carries over from call to call.
 */
#include "Mutator.h"

namespace OVM::Test
{
namespace
{
    // clang-format off
    const char* const awkwardValues[] {
        "", "0", "-0.0", "1", "-1", "0.5", "7", "511", "24000", "-100", "100", "800", "1e-45", "1e30", "-1e30", "1e308", "1e999",
        "nan", "inf", "-inf", "2147483647", "-2147483648", "9223372036854775807", "9223372036854775000",
        "-9223372036854775808", "99999999999999999999999", "true", "false", "|", "text",
        "SourceType.Music", "SourceType.Master", "SourceType.SoundFX", "SoundGoalModel.Presets" };

    const char* const awkwardMarkup[] {
        "<", ">", "/>", "</", "\"", "'", "=", "&", "&#", "&#x", "&#0;", "&#xD800;", "&#x7FFFFFFF;", "&#99999999999;", "&amp;", "&e;",
        "<!--", "-->", "<?", "?>", "<![CDATA[", "]]>", "<!DOCTYPE a [", " base64:a=\"9.\"", "<a>", "\xc3", "\xf0\x9f", "\xff\xfe" };
    // clang-format on

    /** Each element with its parent, which the root lacks. */
    using Family = std::vector<std::pair<juce::XmlElement*, juce::XmlElement*>>;

    // Lists the element before its children and takes at most 20 children of each. With 100
    // children the stride is 6, so 17 of them are visited, from index 0 to 96.
    void collect (Family& family, juce::XmlElement& element, juce::XmlElement* parent)
    {
        family.emplace_back (&element, parent);

        // Only a few of many like children, or the analysis blocks would draw nearly every change.
        const auto stride = 1 + element.getNumChildElements() / 20;

        for (int index = 0; auto* child : element.getChildIterator())
            if (index++ % stride == 0)
                collect (family, *child, &element);
    }
} // namespace

std::string Mutator::mutate (const juce::String& xml)
{
    // The input must be well-formed, since the root is used without a check.
    const auto root = juce::parseXML (xml);

    // 1, 2, 4 and so on up to 64 changes, so light and heavy damage are equally likely.
    for (auto count = 1 << random.nextInt (7); --count >= 0;)
        mutateElement (*root);

    const auto text = root->toString().toStdString();
    return random.nextInt (4) == 0 ? mutateBytes (text) : text;
}

std::string Mutator::mutateBytes (std::string bytes)
{
    // One to three changes. A cut at the first byte can leave nothing, and the loop must then
    // stop, as there is no place left to draw.
    for (auto count = 1 + random.nextInt (3); --count >= 0 && ! bytes.empty();)
    {
        const auto place = (size_t) random.nextInt ((int) bytes.size());

        switch (random.nextInt (4))
        {
            case 0: bytes[place] = (char) random.nextInt (256); break;
            case 1: bytes.insert (place, pick (awkwardMarkup)); break;
            // Removes up to 39 bytes, or fewer at the end of the text.
            case 2: bytes.erase (place, (size_t) random.nextInt (40)); break;
            // Cuts the text off here and ends it with a piece of markup.
            default: bytes = bytes.substr (0, place) + pick (awkwardMarkup); break;
        }
    }

    return bytes;
}

void Mutator::mutateElement (juce::XmlElement& root)
{
    // Collected anew for each change, because the one before may have deleted elements that an
    // older list still points to.
    Family family;
    collect (family, root, nullptr);
    const auto [element, parent] = pick (family);
    // 0 to 2 change the structure, 3 removes an attribute and 4 to 11 replace a value. Where the
    // element has no attributes, or is the root and has no parent, the unsuitable kinds do
    // nothing.
    const auto kind = random.nextInt (12);

    if (kind > 2 && element->getNumAttributes() > 0)
    {
        const auto name = element->getAttributeName (random.nextInt (element->getNumAttributes()));

        if (kind == 3)
            element->removeAttribute (name);
        else
            element->setAttribute (name, chooseValue (element->getStringAttribute (name), *pick (family).first));
    }
    else if (parent != nullptr && kind <= 2)
    {
        // A copy among its siblings, a copy anywhere, or none.
        if (auto* target = kind == 0 ? parent : pick (family).first; kind < 2)
            target->insertChildElement (new juce::XmlElement (*element),
                                        random.nextInt (target->getNumChildElements() + 1));

        // After a copy, removing the original half of the time amounts to a move. This frees the
        // element and its children, so nothing may use the list afterwards.
        if (kind == 2 || random.nextBool())
            parent->removeChildElement (element, true);
    }
}

juce::String Mutator::chooseValue (const juce::String& old, const juce::XmlElement& donor)
{
    // One time in four, a value from elsewhere in the document, which is plausible in itself but
    // in the wrong place.
    if (donor.getNumAttributes() > 0 && random.nextInt (4) == 0)
        return donor.getAttributeValue (random.nextInt (donor.getNumAttributes()));

    // The compressor's settings are several values in one.
    auto fields = juce::StringArray::fromTokens (old, "|", "");
    // Replaces one field and keeps the rest: "1|2|3" can become "1|nan|3". An empty value has no
    // fields, so index 0 is used and set() appends there.
    fields.set (random.nextInt (std::max (fields.size(), 1)), pick (awkwardValues));
    return fields.joinIntoString ("|");
}
} // namespace OVM::Test
