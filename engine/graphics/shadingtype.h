#pragma once
// The render passes by number. 0 to 7 can sit in a renderer; 8 and above name the
// shaders of full-screen passes only. 9 is not used.
#include <cstdint>
#include <string>

enum class ShadingType : int32_t
{
    Color = 0,
    Texture = 1,
    MagnetEffect = 2,
    MagFieldLines = 3,
    TextureWarp = 4,
    Text = 5,
    ScreenHueChanger = 6,
    Bloom = 7,
    WarpEffect = 8,
    TexturePassThrough = 10,
    TwoTextureCombiner = 11,
    BloomColorExtractor = 12,
    Ghosting = 13,
};

// The names the level editor lists the renderer's pass types under; a type's position
// in the list is its value.
inline constexpr const char* shadingTypeDisplayNames[] = {
    "Color",       "Texture", "MagnetEffect",       "MagFieldLines",
    "TextureWarp", "Text",    "Screen Hue Changer", "Bloom"};

// Whether a renderer can hold a pass of this type.
inline bool IsRendererShadingType(ShadingType type)
{
    const int32_t value = static_cast<int32_t>(type);
    return value >= 0 && value <= 7;
}
