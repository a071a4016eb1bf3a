// Backgrounds, the title sequence and the loading screen:
//
//   splashBackground.png  night blue to violet with faint dipole field lines, 128 x 64,
//                         opaque; stretched behind every title screen.
//   splashMagnet.png      the motif's horseshoe magnet, 64 x 64, on transparent.
//   titleTeam.png         the team screen: "THE POLVANE TEAM PRESENTS" under the magnet on the
//                         splash's sky, 1280 x 720, opaque (it fills the screen).
//   titleGame.png         the game's name over the magnet and its field, 1024 x 512, on
//                         transparent (the menus' logo); titleGameScreen.png: the same
//                         on the sky, 1280 x 720, opaque (the title screen).
//   titleSuggestion.png   the advice screen: its text under the magnet on the same sky,
//                         1280 x 720, opaque.
//   bgLab.png             the levels' backdrop, a laboratory at night, 1280 x 720,
//                         opaque, dark and low in contrast.
//   bgLabTile.png         a seamless 256 x 256 wall of the same laboratory, for long levels.
//   loading.png + loading.json  eight frames of 320 x 128: a magnet whose field pulses
//                         outwards and the word "LOADING" with a running ellipsis.
#include "tools/art/canvas.h"
#include "tools/art/generators.h"
#include "tools/art/lettering.h"
#include "tools/art/motif.h"

#include <cmath>

namespace art
{

namespace
{

constexpr float pi = 3.14159265f;

// The title sequence's sky: night blue at the top to violet at the bottom, crossed by the
// faint field lines of a dipole lying below the picture (circles through its poles).
void DrawNightSky(canvas& c, float lines = 1.0f)
{
    const int width = c.Width(), height = c.Height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = static_cast<float>(y) / (height - 1); // 0 at the top
            const float u = static_cast<float>(x) / (width - 1);
            colour k = Mix(palette::night, palette::violet, v);
            const float dx = (u - 0.5f) * 2.0f;
            const float dy = (1.2f - v) * 1.5f;
            const float phase = std::sqrt(dx * dx + dy * dy) * 9.0f;
            const float line = lines * std::pow(std::fabs(std::cos(phase * pi)), 24.0f);
            k.r += 0.10f * line;
            k.g += 0.12f * line;
            k.b += 0.20f * line;
            c.At(x, y) = {k.r, k.g, k.b, 1.0f};
        }
}

// The sky for a full screen: drawn at a quarter of the size and blown up in blocks of four
// pixels, the pixel art's own grain, which also keeps the file small.
void DrawScreenSky(canvas& c)
{
    const int block = 4;
    canvas small(c.Width() / block, c.Height() / block);
    DrawNightSky(small, 0.5f); // calmer behind lettering
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.At(x, y) = small.At(x / block, y / block);
}

bool MakeSplashBackground(const outputFolders& out)
{
    canvas c(128, 64);
    DrawNightSky(c);
    return c.WritePng(out.images + "/splashBackground.png");
}

bool MakeSplashMagnet(const outputFolders& out)
{
    canvas c(64, 64);
    DrawMagnet(c, 32.0f, 32.0f, 56.0f);
    return c.WritePng(out.images + "/splashMagnet.png");
}

bool MakeTitleTeam(const outputFolders& out)
{
    canvas c(1280, 720);
    DrawScreenSky(c);
    DrawMagnet(c, 640.0f, 230.0f, 128.0f);
    DrawTitleText(c, "THE POLVANE TEAM", 640.0f, 390.0f, 10.0f);
    c.Fill(CentredText("PRESENTS", 640.0f, 480.0f, 5.0f), palette::chrome, 0.9f);
    return c.WritePng(out.images + "/titleTeam.png");
}

// The game's name over the magnet and its field, on transparent.
canvas GameTitle()
{
    canvas c(1024, 512);
    // The field arcs from the magnet's red pole to its blue one behind the name.
    canvas field(1024, 512);
    DrawFieldLines(field, 472.0f, 430.0f, 552.0f, 430.0f, 18, palette::chrome, 0.5f);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
        {
            pixel& p = field.At(x, y);
            const float dx = (x - 512.0f) / 512.0f, dy = (y - 430.0f) / 430.0f;
            p.a *= std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)); // fades out to the edges
        }
    c.Paste(field, 0, 0);
    DrawMagnet(c, 512.0f, 400.0f, 128.0f);
    DrawTitleText(c, "POLVANE", 512.0f, 170.0f, 22.0f);
    c.Fill(CentredText("OPPOSITES ATTRACT", 512.0f, 292.0f, 5.0f), palette::chrome, 0.9f);
    return c;
}

bool MakeTitleGame(const outputFolders& out)
{
    const canvas title = GameTitle();
    canvas screen(1280, 720);
    DrawScreenSky(screen);
    screen.Paste(title, 128, 104);
    return title.WritePng(out.images + "/titleGame.png") &&
           screen.WritePng(out.images + "/titleGameScreen.png");
}

bool MakeTitleSuggestion(const outputFolders& out)
{
    canvas c(1280, 720);
    DrawScreenSky(c);
    DrawMagnet(c, 640.0f, 240.0f, 96.0f);
    DrawTitleText(c, "BEST PLAYED WITH A GAMEPAD", 640.0f, 380.0f, 7.0f);
    c.Fill(CentredText("OR A KEYBOARD AND MOUSE", 640.0f, 460.0f, 4.0f), palette::chrome, 0.9f);
    return c.WritePng(out.images + "/titleSuggestion.png");
}

// The laboratory wall: tall panels with seams, a rail of pipes and dim lamps. Every
// coordinate is taken modulo the tile size, so a picture made of it tiles when its size
// is a multiple of `tile`.
void DrawLabWall(canvas& c, int tile)
{
    const int w = c.Width(), h = c.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int tx = x % tile, ty = y % tile;
            const int panel = tx / 64, row = ty / 128;
            colour k = Mix(palette::night, palette::dusk,
                           0.35f + 0.4f * Hash(panel + x / tile * 7, row + y / tile * 5));
            if (tx % 64 == 0 || ty % 128 == 0)
                k = Mix(palette::night, palette::haze, 0.7f); // seam, lit from the top left
            else if (tx % 64 == 63 || ty % 128 == 127)
                k = Scaled(palette::night, 0.6f);
            // Rivets in the panel corners.
            const int rx = tx % 64, ry = ty % 128;
            if ((rx == 5 || rx == 58) && (ry == 5 || ry == 122))
                k = palette::haze;
            c.At(x, y) = {k.r, k.g, k.b, 1.0f};
        }
    // Two pipes along the wall, one tile high each, with brackets.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int tx = x % tile, ty = y % tile;
            for (int pipe = 0; pipe < 2; ++pipe)
            {
                const int top = 84 + pipe * 20;
                if (ty >= top && ty < top + 10)
                {
                    const float across = (ty - top) / 9.0f;
                    colour k = Mix(palette::dusk, palette::haze, 0.9f - across * 0.7f);
                    if (tx % 128 >= 60 && tx % 128 < 66)
                        k = palette::haze; // bracket
                    c.At(x, y) = {k.r, k.g, k.b, 1.0f};
                }
            }
        }
}

bool MakeLabBackground(const outputFolders& out)
{
    canvas c(1280, 720);
    DrawLabWall(c, 256);
    // Tall windows with the night sky, and the soft glow of distant machines.
    for (int window = 0; window < 4; ++window)
    {
        const float x0 = 120.0f + window * 300.0f, y0 = 150.0f;
        c.Fill(Rect(x0, y0, x0 + 150.0f, y0 + 260.0f),
               Scaled(Mix(palette::night, palette::violet, 0.15f), 0.75f), 1.0f);
        c.Fill(Rect(x0, y0 + 128.0f, x0 + 150.0f, y0 + 134.0f), palette::dusk, 1.0f);
        c.Fill(Rect(x0 + 72.0f, y0, x0 + 78.0f, y0 + 260.0f), palette::dusk, 1.0f);
        for (int star = 0; star < 14; ++star)
        {
            const float sx = x0 + 8.0f + 134.0f * Hash(window, star),
                        sy = y0 + 8.0f + 244.0f * Hash(star, window + 9);
            c.Blend(static_cast<int>(sx), static_cast<int>(sy), palette::chrome, 0.6f);
        }
        c.Glow(x0 + 75.0f, 620.0f, 140.0f, palette::violet, 0.35f);
    }
    // The floor of the hall fades to black so the platforms stand out.
    for (int y = 520; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            c.Blend(x, y, palette::night, (y - 520) / 260.0f);
    return c.WritePng(out.images + "/bgLab.png");
}

bool MakeLabTile(const outputFolders& out)
{
    canvas c(256, 256);
    DrawLabWall(c, 256);
    return c.WritePng(out.images + "/bgLabTile.png");
}

bool MakeLoading(const outputFolders& out)
{
    const int frames = 8, fw = 320, fh = 128, columns = 2;
    canvas sheet(fw * columns, fh * (frames / columns));
    std::vector<cellRect> cells;
    for (int f = 0; f < frames; ++f)
    {
        canvas frame(fw, fh);
        const float t = static_cast<float>(f) / frames;
        // Rings leave the magnet and fade as they grow: one every half cycle.
        for (int ring = 0; ring < 2; ++ring)
        {
            const float r = 14.0f + 34.0f * std::fmod(t + 0.5f * ring, 1.0f);
            const float a = 0.8f * (1.0f - std::fmod(t + 0.5f * ring, 1.0f));
            frame.Fill(Minus(Ellipse(52.0f, 64.0f, r, r), Ellipse(52.0f, 64.0f, r - 2.0f, r - 2.0f)),
                       ring == 0 ? palette::positive : palette::negative, a);
        }
        DrawMagnet(frame, 52.0f, 64.0f, 48.0f);
        const int dots = f / 2 % 4;
        frame.Fill(Text("LOADING" + std::string(dots, '.'), 104.0f, 50.0f, 4.0f), palette::title, 1.0f);
        const int x = (f % columns) * fw, y = (f / columns) * fh;
        sheet.Paste(frame, x, y);
        cells.push_back({x, y, fw, fh});
    }
    return sheet.WritePng(out.images + "/loading.png") &&
           WriteSheetJson(out.sheets + "/loading.json", cells, sheet.Width(), sheet.Height());
}

} // namespace

bool MakeScreens(const outputFolders& out)
{
    return MakeSplashBackground(out) && MakeSplashMagnet(out) && MakeTitleTeam(out) && MakeTitleGame(out) &&
           MakeTitleSuggestion(out) && MakeLabBackground(out) && MakeLabTile(out) && MakeLoading(out);
}

} // namespace art
