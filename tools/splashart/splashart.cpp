// Makes the images of the splash screen, drawn from code so that they can be remade:
//
//   splashBackground.png  a night-blue to violet gradient crossed by faint curved field
//                         lines, 128 x 64, opaque.
//   splashMagnet.png      a horseshoe magnet, red with grey poles, on transparent,
//                         64 x 64.
//
// Usage: polvane_splashart [folder]   (default GameData/Assets/Art/Images)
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

bool WritePng(const std::string& path, int width, int height, const std::vector<rgba>& pixels)
{
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
    {
        std::fprintf(stderr, "splashart: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("splashart: wrote %s (%d x %d)\n", path.c_str(), width, height);
    return true;
}

bool MakeBackground(const std::string& folder)
{
    const int width = 128, height = 64;
    std::vector<rgba> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = static_cast<float>(y) / (height - 1); // 0 at the top
            const float u = static_cast<float>(x) / (width - 1);
            float r = 0.05f + 0.25f * v;
            float g = 0.05f + 0.05f * v;
            float b = 0.20f + 0.25f * v;
            // Field lines of a dipole lying below the picture: circles through its poles.
            const float dx = (u - 0.5f) * 2.0f;
            const float dy = (1.2f - v) * 1.5f;
            const float phase = std::sqrt(dx * dx + dy * dy) * 9.0f;
            const float line = std::pow(std::fabs(std::cos(phase * 3.14159265f)), 24.0f);
            r += 0.10f * line;
            g += 0.12f * line;
            b += 0.20f * line;
            pixels[static_cast<size_t>(y * width + x)] = {Byte(r), Byte(g), Byte(b), 255};
        }
    return WritePng(folder + "/splashBackground.png", width, height, pixels);
}

bool MakeMagnet(const std::string& folder)
{
    const int size = 64;
    std::vector<rgba> pixels(static_cast<size_t>(size * size), rgba{0, 0, 0, 0});
    const float cx = 32.0f, cy = 28.0f, outer = 24.0f, inner = 12.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float dx = px - cx, dy = py - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            bool inBody = false;
            if (py <= cy)
                inBody = d <= outer && d >= inner; // the bend, at the top
            else
                inBody = std::fabs(dx) <= outer && std::fabs(dx) >= inner && py <= 58.0f; // the arms
            if (!inBody)
                continue;
            const bool pole = py > 46.0f;
            // A little shading across the band makes it read as round.
            const float across = py <= cy ? (d - inner) / (outer - inner) : (std::fabs(dx) - inner) / (outer - inner);
            const float shade = 0.75f + 0.25f * std::sin(across * 3.14159265f);
            const rgba colour = pole ? rgba{Byte(0.78f * shade), Byte(0.80f * shade), Byte(0.84f * shade), 255}
                                     : rgba{Byte(0.86f * shade), Byte(0.12f * shade), Byte(0.14f * shade), 255};
            pixels[static_cast<size_t>(y * size + x)] = colour;
        }
    return WritePng(folder + "/splashMagnet.png", size, size, pixels);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "GameData/Assets/Art/Images";
    const bool ok = MakeBackground(folder) && MakeMagnet(folder);
    return ok ? 0 : 1;
}
