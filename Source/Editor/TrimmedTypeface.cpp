/*
 * Wraps a typeface and multiplies its measures and outlines by one factor, so that they stay
 * consistent with each other.
 */
#include "Editor/TrimmedTypeface.h"

namespace OVM
{
// face is declared before scale, which reads it. A descent of 0.2 and a share of 0.25 give 1.25.
TrimmedTypeface::TrimmedTypeface (Ptr original, float descentShare)
    : Typeface (original->getName(), original->getStyle()), face (original), scale (descentShare / face->getDescent())
{
}

void TrimmedTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                         juce::Array<float>& xOffsets)
{
    face->getGlyphPositions (text, glyphs, xOffsets);

    for (auto& offset : xOffsets)
        offset *= scale;
}

bool TrimmedTypeface::getOutlineForGlyph (int glyph, juce::Path& outline)
{
    const auto found = face->getOutlineForGlyph (glyph, outline);
    outline.applyTransform (juce::AffineTransform::scale (scale));
    return found;
}
} // namespace OVM
