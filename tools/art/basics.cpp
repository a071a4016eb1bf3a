// The pictures the engine itself falls back on or reads text with, and the older demo
// pictures:
//
//   error.png            the texture shown for an image name that has no file: a magenta
//                        and black checkerboard, 64 x 64 (deliberately off-palette).
//   font.png             the text pass's font sheet: 16 x 8 cells of 32 x 32 pixels
//                        holding the characters from code 32 on, row by row; white
//                        glyphs on transparent, tinted by the text's colour.
//   magnetDemoTiles.png  a wall of slate tiles with light joints, 512 x 256; the straight
//                        joints make the magnets' warp easy to see.
#include "tools/art/canvas.h"
#include "tools/art/generators.h"
#include "tools/art/lettering.h"

#include <cmath>

namespace art
{

namespace
{

bool MakeErrorImage(const outputFolders& out)
{
    const int size = 64, square = 8;
    canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            c.At(x, y) = ((x / square + y / square) % 2 == 0) ? pixel{1, 0, 1, 1} : pixel{0, 0, 0, 1};
    return c.WritePng(out.images + "/error.png", false);
}

bool MakeFontSheet(const outputFolders& out)
{
    const int columns = 16, rows = 8, cell = 32;
    const float glyphScale = 3.0f;
    const float originX = 7.0f, originY = 2.0f; // glyphs are 6 x 9 units (descenders included)
    canvas c(columns * cell, rows * cell);
    for (int code = 32; code < 127; ++code) // no glyphs beyond ASCII
    {
        const int column = (code - 32) % columns, row = (code - 32) / columns;
        const shape glyph = Text(std::string(1, static_cast<char>(code)), column * cell + originX,
                                 row * cell + originY, glyphScale);
        c.Fill(glyph, colour{1, 1, 1}, 1.0f, column * cell, row * cell, (column + 1) * cell,
               (row + 1) * cell);
    }
    return c.WritePng(out.images + "/font.png", false);
}

bool MakeDemoTiles(const outputFolders& out)
{
    const int width = 512, height = 256, tile = 16, joint = 2;
    canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = static_cast<float>(y) / (height - 1); // 0 at the top
            colour k = palette::steel;
            if (x % tile >= joint && y % tile >= joint)
                k = Scaled(Mix(palette::night, palette::dusk, 0.5f * v),
                           0.85f + 0.3f * Hash(x / tile, y / tile));
            c.At(x, y) = {k.r, k.g, k.b, 1.0f};
        }
    return c.WritePng(out.images + "/magnetDemoTiles.png", false);
}

} // namespace

bool MakeBasics(const outputFolders& out)
{
    return MakeErrorImage(out) && MakeFontSheet(out) && MakeDemoTiles(out);
}

} // namespace art
