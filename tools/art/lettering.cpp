#include "tools/art/lettering.h"

#define STB_EASY_FONT_IMPLEMENTATION
#include <stb_easy_font.h>

namespace art
{

namespace
{
// The bars of the whole text in font units, from the easy font's quads (four vertices
// of 16 bytes each: x, y, z and a packed colour).
std::vector<float> Bars(const std::string& text)
{
    std::vector<char> quads(64 * 1024);
    std::string copy = text;
    const int count =
        stb_easy_font_print(0, 0, copy.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    const float* v = reinterpret_cast<const float*>(quads.data());
    std::vector<float> bars;
    for (int q = 0; q < count; ++q)
    {
        bars.push_back(v[q * 16 + 0]);
        bars.push_back(v[q * 16 + 1]);
        bars.push_back(v[q * 16 + 8]);
        bars.push_back(v[q * 16 + 9]);
    }
    return bars;
}
} // namespace

std::vector<float> GlyphBars(char c)
{
    return Bars(std::string(1, c));
}

shape Text(const std::string& text, float x, float y, float scale)
{
    std::vector<float> bars = Bars(text);
    for (size_t i = 0; i < bars.size(); i += 2)
    {
        bars[i] = x + scale * bars[i];
        bars[i + 1] = y + scale * bars[i + 1];
    }
    return [bars = std::move(bars)](float px, float py)
    {
        for (size_t i = 0; i < bars.size(); i += 4)
            if (px >= bars[i] && px < bars[i + 2] && py >= bars[i + 1] && py < bars[i + 3])
                return true;
        return false;
    };
}

float TextWidth(const std::string& text, float scale)
{
    std::string copy = text;
    // The easy font counts the spacing after the last glyph too.
    return scale * (static_cast<float>(stb_easy_font_width(copy.data())) - 1.0f);
}

shape CentredText(const std::string& text, float cx, float cy, float scale)
{
    return Text(text, cx - 0.5f * TextWidth(text, scale), cy - 0.5f * CapHeight(scale), scale);
}

} // namespace art
