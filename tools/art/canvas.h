#pragma once
// Pictures in memory and the shapes the generators paint with. A shape is a test on a
// pixel's centre, so every edge is crisp and every run paints the same pixels.
#include "tools/art/palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art
{

struct pixel
{
    float r = 0, g = 0, b = 0, a = 0;
};

using shape = std::function<bool(float x, float y)>;

shape Rect(float x0, float y0, float x1, float y1);
shape Ellipse(float cx, float cy, float rx, float ry);
// A stroke of radius r around the segment from a to b (round ends).
shape Segment(float ax, float ay, float bx, float by, float r);
// A convex or concave polygon, by the even-odd rule.
shape Polygon(std::vector<float> xy);
shape Union(shape a, shape b);
shape Minus(shape a, shape b);
// The shape turned by `angle` radians about (cx, cy).
shape Turned(shape s, float cx, float cy, float angle);

// A fixed pseudo-random value in [0, 1) per pair of integers, for shades that must
// vary from tile to tile yet be the same on every run.
float Hash(int a, int b);

colour Mix(colour a, colour b, float t);
colour Scaled(colour c, float f);

class canvas
{
public:
    canvas(int width, int height, pixel fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Lays `c` with opacity `alpha` over the pixel (outside the picture: nothing).
    void Blend(int x, int y, colour c, float alpha = 1.0f);
    // Paints every pixel whose centre lies in the shape, inside the clip rectangle.
    void Fill(const shape& s, colour c, float alpha = 1.0f);
    void Fill(const shape& s, colour c, float alpha, int x0, int y0, int x1, int y1);
    // A soft round glow: opacity `alpha` at the centre falling to zero at `radius`.
    void Glow(float cx, float cy, float radius, colour c, float alpha);
    // Copies `source` in with its top-left corner at (x, y), laid over what is there.
    void Paste(const canvas& source, int x, int y);

    // Writes the picture as an 8-bit RGBA PNG. With `bleed`, fully transparent pixels take
    // the colour of their nearest visible neighbour first, so that filtering never pulls
    // dark fringes into a sprite's edge.
    bool WritePng(const std::string& path, bool bleed = true) const;

private:
    int width, height;
    std::vector<pixel> pixels;
};

// A solid thing built from parts: each part is painted with a material, and baking it
// outlines the whole silhouette and lights every part from the top left (a highlight on
// its top and left edges, a shade on its bottom and right), the house style of all art.
class sprite
{
public:
    sprite(int width, int height)
        : width(width), height(height), parts(static_cast<size_t>(width) * height, 0)
    {
    }

    // A material: its base colour; lit materials get the edge light, glowing ones do not.
    int Material(colour base, bool lit = true);
    void Paint(const shape& s, int material);
    void Erase(const shape& s) { Paint(s, 0); }

    // Lays the sprite over the canvas at (x, y) with opacity `alpha`; `outline` is the
    // colour drawn around the silhouette (none when its alpha is 0).
    void Bake(canvas& target, int x, int y, float alpha = 1.0f, colour outline = palette::panel,
              float outlineAlpha = 1.0f) const;

private:
    struct material
    {
        colour base;
        bool lit;
    };
    int At(int x, int y) const;

    int width, height;
    std::vector<uint8_t> parts;
    std::vector<material> materials;
};

// Sprite sheets: cells of one size laid out row by row, written as the picture and the
// frame list the animation component reads.
struct cellRect
{
    int x, y, w, h;
};
bool WriteSheetJson(const std::string& path, const std::vector<cellRect>& frames, int width, int height);

// Reports a file written; every generator prints the same line.
void Wrote(const std::string& path, int width, int height);

} // namespace art
