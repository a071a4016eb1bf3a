// Makes the image of the MagnetDemo level, drawn from code so that it can be remade:
//
//   magnetDemoTiles.png  a wall of slate tiles with light joints, 512 x 256, opaque. The
//                        straight joints make the magnets' warp easy to see: every bend
//                        in them is the field.
//
// Usage: polvane_demoart [folder]   (default GameData/Assets/Art/Images)
// The output is the same on every run.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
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

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A fixed shade per tile, so that the wall does not look printed.
float TileShade(int column, int row)
{
    uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 1000u) / 1000.0f;
}

bool MakeTiles(const std::string& folder)
{
    const int width = 512, height = 256, tile = 16, joint = 2;
    std::vector<rgba> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool isJoint = x % tile < joint || y % tile < joint;
            const float v = static_cast<float>(y) / (height - 1); // 0 at the top
            float r, g, b;
            if (isJoint)
            {
                r = 0.34f;
                g = 0.38f;
                b = 0.52f;
            }
            else
            {
                const float shade = 0.85f + 0.3f * TileShade(x / tile, y / tile);
                r = (0.09f + 0.04f * v) * shade;
                g = (0.10f + 0.03f * v) * shade;
                b = (0.18f + 0.06f * v) * shade;
            }
            pixels[static_cast<size_t>(y * width + x)] = {Byte(r), Byte(g), Byte(b), 255};
        }
    const std::string path = folder + "/magnetDemoTiles.png";
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
    {
        std::fprintf(stderr, "demoart: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("demoart: wrote %s (%d x %d)\n", path.c_str(), width, height);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "GameData/Assets/Art/Images";
    return MakeTiles(folder) ? 0 : 1;
}
