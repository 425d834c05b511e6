#include "Core/SafeXml.h"

#include <string_view>

namespace OVM
{
namespace
{
    constexpr int deepestNesting = 64;
    constexpr auto notFound = std::string_view::npos;

    /** Drops the text up to and including `end`. False when it never comes. */
    bool skipPast (std::string_view& text, std::string_view end)
    {
        const auto position = text.find (end);

        if (position == notFound)
            return false;

        text.remove_prefix (position + end.size());
        return true;
    }

    /** The parser reads on past the end of the text when a reference is cut off, and swallows markup inside one. */
    bool hasOnlyWholeReferences (std::string_view text)
    {
        constexpr std::string_view nameCharacters = "#0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

        for (auto i = text.find ('&'); i != notFound; i = text.find ('&', i + 1))
            if (const auto end = text.find_first_not_of (nameCharacters, i + 1); end == notFound || text[end] != ';')
                return false;

        return true;
    }

    /** Drops a tag, whose values may hold ">". Gives the change in depth, or nothing for a broken tag. */
    std::optional<int> skipTag (std::string_view& text)
    {
        for (size_t i = 1; i < text.size(); ++i)
        {
            const auto character = text[i];

            if (character == '>')
            {
                // The parser reads on after a broken tag, and would take what is quoted in it for elements.
                if (const auto tag = text.substr (1, i); tag.find ('<') != notFound || ! hasOnlyWholeReferences (tag))
                    break;

                const auto step = text[1] == '/' ? -1 : (text[i - 1] == '/' ? 0 : 1);
                text.remove_prefix (i + 1);
                return step;
            }

            // A tree made from such an attribute allocates as many bytes as its value claims to hold.
            if (character == ':' && text.substr (0, i).ends_with ("base64"))
                break;

            if ((character == '"' || character == '\'') && (i = text.find (character, i + 1)) == notFound)
                break;
        }

        return {};
    }

    /** Walks over the markup, and tells `onTag` of each element tag: where it starts and ends in the text, the depth
        before it, and the change that it makes. False for text that would bring the parser down, or as soon as
        `onTag` returns false.
    */
    template <typename OnTag>
    bool walkMarkup (std::string_view text, OnTag&& onTag)
    {
        const auto* const begin = text.data();

        for (int depth = 0;;)
        {
            const auto start = text.find ('<');

            if (! hasOnlyWholeReferences (text.substr (0, start)))
                return false;

            if (start == notFound)
                return true;

            text.remove_prefix (start);

            if (text.starts_with ("<!--"))
            {
                text.remove_prefix (4);

                if (! skipPast (text, "-->"))
                    return false;
            }
            else if (text.starts_with ("<?"))
            {
                text.remove_prefix (2);

                // Inside an element, an instruction that is followed by text sends the parser round in circles.
                if (depth > 0 || ! skipPast (text, "?>"))
                    return false;
            }
            else if (text.starts_with ("<![CDATA["))
            {
                if (! skipPast (text, "]]>"))
                    return false;
            }
            else
            {
                const auto tagStart = (size_t) (text.data() - begin);
                const auto step = text.starts_with ("<!") ? std::nullopt : skipTag (text);

                if (! step || (*step >= 0 && depth == deepestNesting) || depth + *step < 0)
                    return false;

                if (! onTag (tagStart, (size_t) (text.data() - begin), depth, *step))
                    return false;

                depth += *step;
            }
        }
    }

    std::string_view getTagName (std::string_view tag)
    {
        tag.remove_prefix (tag.find_first_not_of (" \t\r\n", 1));
        return tag.substr (0, tag.find_first_of (" \t\r\n/>"));
    }
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    const std::string_view bytes (text.toRawUTF8());

    const auto anyTag = [] (auto...) { return true; };

    if (! juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()) || ! walkMarkup (bytes, anyTag))
        return nullptr;

    return juce::parseXML (text);
}

std::optional<XmlOutline> outlineXmlSafely (std::string_view text, const std::function<bool()>& shouldStop)
{
    constexpr size_t tagsBetweenStopChecks = 4096;

    XmlOutline outline;
    auto rootClosed = false;
    size_t tags = 0, childStart = 0;

    const auto onTag = [&] (size_t start, size_t end, int depth, int step)
    {
        if (++tags % tagsBetweenStopChecks == 0 && shouldStop())
            return false;

        // The parser reads no further than the document element.
        if (rootClosed)
            return true;

        const auto tag = text.substr (start, end - start);

        if (depth == 0)
        {
            outline.tagName = getTagName (tag);
            rootClosed = step == 0;
        }
        else if (depth == 1 && step < 0)
            rootClosed = true;
        else if (depth == 1 && step == 0)
            outline.children.push_back (tag);
        else if (depth == 1)
            childStart = start;
        else if (depth == 2 && step < 0)
            outline.children.push_back (text.substr (childStart, end - childStart));

        return true;
    };

    if (! walkMarkup (text, onTag) || ! rootClosed)
        return {};

    return outline;
}
} // namespace OVM
