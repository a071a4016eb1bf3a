/*
 * Paints flat pictures and part-built sprites in floating-point RGBA, then writes them as 8-bit
 * PNG files, with frame lists for sprite sheets. Shapes are closures that say whether a point is
 * inside; filling tests them at pixel centres and lays colour through one blending step, which
 * also drops whatever falls outside the picture. A sprite first records a material number per
 * pixel, and baking turns those numbers into outlined, edge-lit colour on a canvas, so parts must
 * be painted before the bake. Colours may leave the range 0 to 1 on the way and are clamped when
 * converted to bytes.
 */
#include "tools/art/canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace art
{

// The left and top edges belong to the rectangle and the right and bottom ones do not, so
// rectangles that share an edge never both claim a point.
shape Rect(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

shape Ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y)
    {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
}

shape Segment(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y)
    {
        const float vx = bx - ax, vy = by - ay;
        const float length2 = vx * vx + vy * vy;
        // t is how far along the segment the nearest point lies. A segment of zero length would
        // divide by zero, so it takes t = 0 and becomes a disc of radius r.
        float t = length2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= r * r;
    };
}

shape Polygon(std::vector<float> xy)
{
    return [xy = std::move(xy)](float x, float y)
    {
        bool inside = false;
        const size_t n = xy.size() / 2;
        // j trails i by one corner and starts at the last, which closes the outline. With no
        // points n - 1 wraps round, but the body then never runs.
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // An edge counts only if its ends lie on different sides of y. That skips level edges,
            // whose division would be by zero, and counts a corner shared by two edges
            // consistently.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    };
}

shape Union(shape a, shape b)
{
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}

shape Minus(shape a, shape b)
{
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

shape Turned(shape s, float cx, float cy, float angle)
{
    // The sample point is turned back by the angle and tested against the unturned shape. With y
    // growing downwards a positive angle turns clockwise on screen: at a quarter turn, what lay
    // right of the centre shows below it.
    const float c = std::cos(angle), n = std::sin(angle);
    return [=](float x, float y)
    {
        const float dx = x - cx, dy = y - cy;
        return s(cx + c * dx + n * dy, cy - n * dx + c * dy);
    };
}

float Hash(int a, int b)
{
    // Unsigned arithmetic wraps by definition, so negative or large inputs still give the same
    // value on every run.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 1000u) / 1000.0f;
}

colour Mix(colour a, colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

colour Scaled(colour c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

canvas::canvas(int width, int height, pixel fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill)
{
}

// Lays colour over colour with unmultiplied channels, so the sum is divided by the resulting
// opacity. Half-opaque red on a clear pixel gives alpha 0.5 and full red (1 x 0.5 / 0.5), not a
// darkened one.
void canvas::Blend(int x, int y, colour c, float alpha)
{
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f)
        return;
    pixel& p = At(x, y);
    alpha = std::min(alpha, 1.0f);
    const float a = alpha + p.a * (1.0f - alpha);
    if (a <= 0.0f)
        return;
    p.r = (c.r * alpha + p.r * p.a * (1.0f - alpha)) / a;
    p.g = (c.g * alpha + p.g * p.a * (1.0f - alpha)) / a;
    p.b = (c.b * alpha + p.b * p.a * (1.0f - alpha)) / a;
    // Stored last, because the three channels above still need the old opacity.
    p.a = a;
}

void canvas::Fill(const shape& s, colour c, float alpha)
{
    Fill(s, c, alpha, 0, 0, width, height);
}

void canvas::Fill(const shape& s, colour c, float alpha, int x0, int y0, int x1, int y1)
{
    // The clip's right and bottom limits are exclusive, and a clip wholly outside the picture
    // leaves the loops empty.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            if (s(x + 0.5f, y + 0.5f))
                Blend(x, y, c, alpha);
}

void canvas::Glow(float cx, float cy, float radius, colour c, float alpha)
{
    const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    const int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / radius;
            // The fall-off is squared: halfway out, d = 0.5 leaves a quarter of the opacity.
            if (d < 1.0f)
                Blend(x, y, c, alpha * (1.0f - d) * (1.0f - d));
        }
}

void canvas::Paste(const canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.Height(); ++sy)
        for (int sx = 0; sx < source.Width(); ++sx)
        {
            const pixel& p = source.At(sx, sy);
            Blend(x + sx, y + sy, {p.r, p.g, p.b}, p.a);
        }
}

namespace
{
uint8_t Byte(float v)
{
    // Rounds to the nearest step, so 0.5 becomes 128 rather than 127.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

bool canvas::WritePng(const std::string& path, bool bleed) const
{
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    std::vector<int> owner(static_cast<size_t>(width) * height,
                           -1); // the pixel whose colour a clear one takes
    std::vector<int> frontier;
    // Without bleed every pixel owns itself and the search below finds nothing to claim. With it,
    // a pixel whose opacity rounds to byte 0 counts as clear, even if it is not exactly zero.
    for (int i = 0; i < width * height; ++i)
        if (!bleed || Byte(pixels[i].a) > 0)
        {
            owner[i] = i;
            frontier.push_back(i);
        }
    // Breadth-first from the visible pixels, four neighbours in a fixed order.
    for (size_t k = 0; k < frontier.size(); ++k)
    {
        const int i = frontier[k], x = i % width, y = i / width;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next)
            if (n[0] >= 0 && n[1] >= 0 && n[0] < width && n[1] < height && owner[n[1] * width + n[0]] < 0)
            {
                // Claiming a pixel as it is queued keeps it from being queued twice, and passing
                // on the owner carries the original visible pixel's colour outwards.
                owner[n[1] * width + n[0]] = owner[i];
                frontier.push_back(n[1] * width + n[0]);
            }
    }
    for (int i = 0; i < width * height; ++i)
    {
        // A wholly clear picture has no owners, so its pixels keep their own colour. Opacity below
        // always comes from the pixel itself, so bleeding never makes anything visible.
        const pixel& p = owner[i] >= 0 ? pixels[owner[i]] : pixels[i];
        bytes[4 * i + 0] = Byte(p.r);
        bytes[4 * i + 1] = Byte(p.g);
        bytes[4 * i + 2] = Byte(p.b);
        bytes[4 * i + 3] = Byte(pixels[i].a);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4))
    {
        std::fprintf(stderr, "art: could not write %s\n", path.c_str());
        return false;
    }
    Wrote(path, width, height);
    return true;
}

// Numbers start at 1 because 0 marks an empty pixel. Parts are stored as bytes, so a sprite can
// tell at most 255 materials apart.
int sprite::Material(colour base, bool lit)
{
    materials.push_back({base, lit});
    return static_cast<int>(materials.size());
}

// Later parts replace earlier ones outright, so the order of calls decides what lies on top.
void sprite::Paint(const shape& s, int material)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (s(x + 0.5f, y + 0.5f))
                parts[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(material);
}

// Outside counts as empty, which lets the bake look at neighbours without bounds checks and lights
// parts that touch the border as edges.
int sprite::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return parts[static_cast<size_t>(y) * width + x];
}

void sprite::Bake(canvas& target, int ox, int oy, float alpha, colour outline, float outlineAlpha) const
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int m = At(x, y);
            if (m == 0)
            {
                // The outline falls on empty pixels beside the silhouette, not on the parts, so a
                // part needs a free pixel around it inside the sprite to be outlined fully.
                const bool edge = At(x - 1, y) || At(x + 1, y) || At(x, y - 1) || At(x, y + 1);
                if (edge && outlineAlpha > 0.0f)
                    target.Blend(ox + x, oy + y, outline, alpha * outlineAlpha);
                continue;
            }
            const material& mat = materials[m - 1];
            colour c = mat.base;
            if (mat.lit)
            {
                // Neighbours are compared by material, so seams between two materials are lit too,
                // while overlapping shapes of one material merge. The highlight is tested first: a
                // part one pixel wide is all highlight.
                if (At(x, y - 1) != m || At(x - 1, y) != m)
                    c = Mix(c, palette::glow, 0.45f);
                else if (At(x, y + 1) != m || At(x + 1, y) != m)
                    c = Scaled(c, 0.62f);
            }
            target.Blend(ox + x, oy + y, c, alpha);
        }
}

bool WriteSheetJson(const std::string& path, const std::vector<cellRect>& frames, int width, int height)
{
    std::ofstream out(path, std::ios::binary);
    out << "{\n    \"frames\": [\n";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const cellRect& f = frames[i];
        out << "        {\"frame\": {\"x\": " << f.x << ", \"y\": " << f.y << ", \"w\": " << f.w
            << ", \"h\": " << f.h << "}}" << (i + 1 < frames.size() ? ",\n" : "\n");
    }
    out << "    ],\n    \"meta\": {\"size\": {\"w\": " << width << ", \"h\": " << height << "}}\n}\n";
    // Closing flushes the buffer, so the check below also catches a failure in the last write.
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "art: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("art: wrote %s (%zu frames)\n", path.c_str(), frames.size());
    return true;
}

void Wrote(const std::string& path, int width, int height)
{
    std::printf("art: wrote %s (%d x %d)\n", path.c_str(), width, height);
}

} // namespace art
