// Makes the images the game needs that are made from code rather than drawn:
//
//   error.png  the texture shown for an image name that has no file: a magenta and black
//              checkerboard, 64 x 64.
//   font.png   the text pass's font sheet: 16 x 8 cells of 32 x 32 pixels holding the
//              characters from code 32 on, row by row; white glyphs on transparent.
//
// Usage: polvane_imagegen [folder]   (default GameData/Assets/Art/Images)
// The output is the same on every run.
#define STB_EASY_FONT_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct rgba
{
    uint8_t r, g, b, a;
};

bool WritePng(const std::string& path, int width, int height, const std::vector<rgba>& pixels)
{
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
    {
        std::fprintf(stderr, "imagegen: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("imagegen: wrote %s (%d x %d)\n", path.c_str(), width, height);
    return true;
}

bool MakeErrorImage(const std::string& folder)
{
    const int size = 64;
    const int square = 8;
    std::vector<rgba> pixels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] =
                ((x / square + y / square) % 2 == 0) ? rgba{255, 0, 255, 255} : rgba{0, 0, 0, 255};
    return WritePng(folder + "/error.png", size, size, pixels);
}

// Each glyph is a set of axis-aligned rectangles from the public-domain easy font,
// scaled up and filled where a pixel's centre falls inside one.
bool MakeFontSheet(const std::string& folder)
{
    const int columns = 16, rows = 8, cell = 32;
    const float glyphScale = 3.0f;
    const float originX = 7.0f, originY = 2.0f; // glyphs are 6 x 9 units (descenders included)
    const int width = columns * cell, height = rows * cell;
    std::vector<rgba> pixels(static_cast<size_t>(width) * height, rgba{0, 0, 0, 0});
    std::vector<char> quads(64 * 1024);
    for (int code = 32; code < 32 + columns * rows; ++code)
    {
        if (code > 126)
            continue; // no glyphs beyond ASCII
        char glyph[2] = {static_cast<char>(code), 0};
        const int count =
            stb_easy_font_print(0, 0, glyph, nullptr, quads.data(), static_cast<int>(quads.size()));
        const int column = (code - 32) % columns, row = (code - 32) / columns;
        const float* v = reinterpret_cast<const float*>(quads.data());
        for (int q = 0; q < count; ++q)
        {
            // Four vertices of 16 bytes: x, y, z and a packed colour.
            const float x0 = v[q * 16 + 0], y0 = v[q * 16 + 1];
            const float x1 = v[q * 16 + 8], y1 = v[q * 16 + 9];
            const float left = column * cell + originX + glyphScale * x0;
            const float right = column * cell + originX + glyphScale * x1;
            const float top = row * cell + originY + glyphScale * y0;
            const float bottom = row * cell + originY + glyphScale * y1;
            for (int py = row * cell; py < (row + 1) * cell; ++py)
                for (int px = column * cell; px < (column + 1) * cell; ++px)
                {
                    const float cx = px + 0.5f, cy = py + 0.5f;
                    if (cx >= left && cx < right && cy >= top && cy < bottom)
                        pixels[static_cast<size_t>(py) * width + px] = rgba{255, 255, 255, 255};
                }
        }
    }
    return WritePng(folder + "/font.png", width, height, pixels);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "GameData/Assets/Art/Images";
    const bool ok = MakeErrorImage(folder) && MakeFontSheet(folder);
    return ok ? 0 : 1;
}
