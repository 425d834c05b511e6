/*
 * Walks a tree depth first and appends its XML to a text buffer, which is emptied into the stream
 * whenever a finished child leaves it too full, and once more at the end. The buffer is thus the
 * only copy of the output, and it stays small unless a single element is huge. Indentation, line
 * wrapping and escaping are part of the promised format, so a change to any of them changes the
 * bytes.
 */
#include "Core/XmlWriter.h"

namespace OVM
{
namespace
{
    class XmlWriter
    {
    public:
        explicit XmlWriter (juce::OutputStream& destination) : stream (destination) {}

        void writeDocument (const juce::ValueTree& root)
        {
            text = R"(<?xml version="1.0" encoding="UTF-8"?>)";
            startLine (0);
            writeElement (root, 0);
            // startLine() puts the break in front of a line, so this one ends the document with a
            // line break.
            startLine (0);
            flush();
        }

    private:
        static constexpr size_t indentStep = 2, lineWrapLength = 60, flushAfterBytes = 1 << 16;

        void writeElement (const juce::ValueTree& node, size_t indent)
        {
            const auto name = node.getType().toString();
            startLine (indent);
            text.append ("<").append (name.toRawUTF8());
            // Makes wrapped attributes line up. For a six-letter name at indent 2 this is 2 + 1 +
            // 6 = 9, the width of what stands before the first attribute's leading space.
            writeAttributes (node, indent + 1 + (size_t) name.length());

            if (node.getNumChildren() == 0)
            {
                text += "/>";
                return;
            }

            text += '>';

            for (const auto& child : node)
            {
                writeElement (child, indent + indentStep);

                // Flushing is left to this place between children because writeAttributes() holds
                // an offset into the buffer, which a flush would spoil.
                if (text.size() > flushAfterBytes)
                    flush();
            }

            startLine (indent);
            text.append ("</").append (name.toRawUTF8()).append (">");
        }

        void writeAttributes (const juce::ValueTree& node, size_t indent)
        {
            auto lineStart = text.size();

            for (int i = 0; i < node.getNumProperties(); ++i)
            {
                // Tested before an attribute is added, so a line may run past the limit. With
                // attributes of 25 characters, the third still goes on the line at 50, and the
                // fourth wraps at 75. The indentation is not counted, as lineStart is taken after
                // it.
                if (text.size() - lineStart > lineWrapLength)
                {
                    startLine (indent);
                    lineStart = text.size();
                }

                const auto name = node.getPropertyName (i);
                text.append (" ").append (name.getCharPointer()).append ("=\"");
                writeEscaped (node[name].toString());
                text += '"';
            }
        }

        void writeEscaped (const juce::String& value)
        {
            // Goes by code point, not by byte: U+00E9 becomes one reference, &#233;, and the
            // output is pure ASCII. A line break becomes &#10;, which a parser does not turn into
            // a space as it would a raw one.
            for (auto next = value.getCharPointer(); ! next.isEmpty();)
            {
                switch (const auto character = (juce::uint32) next.getAndAdvance())
                {
                    case '&': text += "&amp;"; break;
                    case '"': text += "&quot;"; break;
                    case '<': text += "&lt;"; break;
                    case '>': text += "&gt;"; break;
                    default:
                        if (character >= ' ' && character <= '~' && character != '^' && character != '`')
                            text += (char) character;
                        else
                            text.append ("&#").append (std::to_string ((int) character)).append (";");
                }
            }
        }

        void startLine (size_t indent) { text.append ("\r\n").append (indent, ' '); }

        void flush()
        {
            stream.write (text.data(), text.size());
            text.clear();
        }

        juce::OutputStream& stream;
        std::string text; ///< not yet in the stream
    };
} // namespace

void writeAsXml (const juce::ValueTree& tree, juce::OutputStream& stream)
{
    // An invalid tree writes nothing at all, not even the XML declaration.
    if (tree.isValid())
        XmlWriter (stream).writeDocument (tree);
}
} // namespace OVM
