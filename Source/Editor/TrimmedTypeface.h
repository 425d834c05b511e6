// A typeface with less room above its letters than the system gives it. The letters keep their size. Message thread.
#pragma once

#include "Core/Juce.h"

namespace OVM
{
class TrimmedTypeface final : public juce::Typeface
{
public:
    /** `descentShare` is the part of a line's height that is to lie below the baseline. */
    TrimmedTypeface (Ptr original, float descentShare);

    float getAscent() const override { return 1.0f - getDescent(); }
    float getDescent() const override { return face->getDescent() * scale; }
    float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor() * scale; }
    float getStringWidth (const juce::String& text) override { return face->getStringWidth (text) * scale; }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyph, juce::Path& outline) override;

private:
    const Ptr face;
    const float scale; ///< a typeface gives every measure as a share of the line's height, which has shrunk
};
} // namespace OVM
