#pragma once
// Lettering from the public-domain easy font: every glyph is a few axis-aligned bars,
// so text becomes a shape that scales to any size and bakes like any other part.
#include "tools/art/canvas.h"

#include <string>

namespace art
{

// The bars of one glyph in font units (6 x 9 per character cell, descenders included),
// as x0, y0, x1, y1 quadruples.
std::vector<float> GlyphBars(char c);

// The text laid out from its top-left corner (x, y), `scale` pixels per font unit.
shape Text(const std::string& text, float x, float y, float scale);
// The width of the text at that scale, and the height of a capital.
float TextWidth(const std::string& text, float scale);
inline float CapHeight(float scale)
{
    return 7.0f * scale;
}
// Text centred on (cx, cy), capitals only in height.
shape CentredText(const std::string& text, float cx, float cy, float scale);

} // namespace art
