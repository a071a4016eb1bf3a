// The things of a level, at 32 pixels per world unit, lit from the top left:
//
//   discPositive.png, discNegative.png  the arm's two discs, 32 x 32, with + and -.
//   armIndicator.png     the aim arrow shown while the arm is armed, 64 x 16, pointing +x.
//   platform.png         a metal plate, 32 x 32, tiling sideways.
//   platformMoving.png   the same plate with a row of running lights.
//   waterPlatform.png    a metal trough of teal water, 32 x 32, tiling sideways.
//   spikes.png           acid-yellow spikes on a dark base, 32 x 32, tiling sideways.
//   wallStickable.png    a dark plate with an orchid grip grid, 32 x 32, tiling both ways.
//   chargeableBox.png    a neutral crate wound with a coil, 32 x 32.
//   checkpoint.png + checkpoint.json  a beacon, 32 x 64: frame 0 unlit, frames 1-6 its
//                        teal lamp lighting up.
//   collectible.png      a glowing gold core, 32 x 32.
//   armourPositive.png, armourNegative.png  the polarity armour pickups, 32 x 32.
//   exitDoor.png         the level's exit, 64 x 96.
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

bool MakeDisc(const outputFolders& out, const char* name, colour pole, bool plus)
{
    canvas c(32, 32);
    c.Glow(16.0f, 16.0f, 16.0f, pole, 0.5f);
    sprite s(32, 32);
    s.Paint(Ellipse(16.0f, 16.0f, 11.5f, 11.5f), s.Material(pole));
    s.Paint(Minus(Ellipse(16.0f, 16.0f, 8.5f, 8.5f), Ellipse(16.0f, 16.0f, 7.0f, 7.0f)),
            s.Material(Scaled(pole, 0.6f)));
    const int sign = s.Material(palette::glow, false);
    s.Paint(Rect(11.5f, 14.5f, 20.5f, 17.5f), sign);
    if (plus)
        s.Paint(Rect(14.5f, 11.5f, 17.5f, 20.5f), sign);
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/" + name + ".png");
}

bool MakeArmIndicator(const outputFolders& out)
{
    canvas c(64, 16);
    for (int dot = 0; dot < 5; ++dot)
        c.Fill(Ellipse(4.0f + dot * 9.0f, 8.0f, 1.6f + 0.3f * dot, 1.6f + 0.3f * dot), palette::title,
               0.45f + 0.12f * dot);
    sprite s(64, 16);
    s.Paint(Polygon({48, 2, 62, 8, 48, 14, 52, 8}), s.Material(palette::title));
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/armIndicator.png");
}

// A metal plate: a bright top lip that reads as the surface to stand on, a body of
// steel, two rivets, all outlined. `lights` adds a row of running lights.
void DrawPlate(canvas& c, bool lights)
{
    sprite s(32, 32);
    s.Paint(Rect(0, 0, 32, 32), s.Material(palette::steel));
    s.Paint(Rect(0, 0, 32, 6), s.Material(palette::alloy));
    const int rivet = s.Material(palette::iron);
    s.Paint(Ellipse(6.5f, 14.5f, 1.6f, 1.6f), rivet);
    s.Paint(Ellipse(25.5f, 14.5f, 1.6f, 1.6f), rivet);
    s.Paint(Rect(0, 24, 32, 32), s.Material(palette::iron));
    if (lights)
    {
        const int lamp = s.Material(palette::glow, false);
        s.Paint(Rect(10, 16, 14, 19), lamp);
        s.Paint(Rect(18, 16, 22, 19), lamp);
    }
    s.Bake(c, 0, 0, 1.0f, palette::panel, 0.0f);
}

bool MakePlatforms(const outputFolders& out)
{
    canvas plain(32, 32), moving(32, 32), water(32, 32);
    DrawPlate(plain, false);
    DrawPlate(moving, true);
    // The trough: a metal tray below, water with a lit ripple above.
    sprite s(32, 32);
    s.Paint(Rect(0, 0, 32, 32), s.Material(palette::steel));
    s.Paint(Rect(0, 24, 32, 32), s.Material(palette::iron));
    s.Bake(water, 0, 0, 1.0f, palette::panel, 0.0f);
    const colour deep = Scaled(palette::teal, 0.55f);
    water.Fill(Rect(0, 0, 32, 14), deep, 1.0f);
    water.Fill(Rect(0, 0, 32, 3), palette::teal, 1.0f);
    water.Fill([](float x, float y)
               { return std::fabs(y - 7.0f - 1.5f * std::sin(x / 32.0f * 4.0f * pi)) < 0.8f; },
               Mix(palette::teal, palette::glow, 0.5f), 0.8f);
    return plain.WritePng(out.images + "/platform.png") &&
           moving.WritePng(out.images + "/platformMoving.png") &&
           water.WritePng(out.images + "/waterPlatform.png");
}

bool MakeSpikes(const outputFolders& out)
{
    canvas c(32, 32);
    sprite s(32, 32);
    const int spike = s.Material(palette::acid);
    for (int k = 0; k < 3; ++k)
    {
        const float x0 = k * 10.67f;
        s.Paint(Polygon({x0 + 0.5f, 26.0f, x0 + 5.33f, 2.0f, x0 + 10.17f, 26.0f}), spike);
    }
    s.Paint(Rect(0, 24, 32, 32), s.Material(palette::soot));
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/spikes.png");
}

bool MakeWall(const outputFolders& out)
{
    canvas c(32, 32);
    sprite s(32, 32);
    s.Paint(Rect(0, 0, 32, 32), s.Material(palette::iron));
    const int grip = s.Material(Scaled(palette::orchid, 0.8f));
    for (int k = 0; k < 2; ++k)
    {
        s.Paint(Rect(4 + 16 * k, 0, 7 + 16 * k, 32), grip);
        s.Paint(Rect(0, 4 + 16 * k, 32, 7 + 16 * k), grip);
    }
    s.Bake(c, 0, 0, 1.0f, palette::panel, 0.0f);
    return c.WritePng(out.images + "/wallStickable.png");
}

bool MakeBox(const outputFolders& out)
{
    canvas c(32, 32);
    sprite s(32, 32);
    s.Paint(Rect(1, 1, 31, 31), s.Material(palette::alloy));
    s.Paint(Rect(5, 5, 27, 27), s.Material(palette::iron));
    const int coil = s.Material(palette::orchid);
    for (int turn = 0; turn < 5; ++turn)
        s.Paint(Rect(7, 7.0f + turn * 4.0f, 25, 9.0f + turn * 4.0f), coil);
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/chargeableBox.png");
}

bool MakeCheckpoint(const outputFolders& out)
{
    // The lamp lights up once, with a flash, and then burns steadily: the sheet is played
    // once when the player first touches the checkpoint and stays on its last frame.
    const int frames = 7, fw = 32, fh = 64;
    const float brightness[frames] = {0.0f, 0.35f, 0.55f, 1.0f, 0.7f, 0.85f, 0.9f};
    canvas sheet(fw * frames, fh);
    std::vector<cellRect> cells;
    for (int f = 0; f < frames; ++f)
    {
        canvas frame(fw, fh);
        const float b = brightness[f];
        const bool lit = b > 0.0f;
        if (lit)
            frame.Glow(16.0f, 14.0f, 16.0f, palette::teal, 0.7f * b);
        sprite s(fw, fh);
        s.Paint(Rect(13, 20, 19, 60), s.Material(palette::steel));
        s.Paint(Rect(7, 56, 25, 63), s.Material(palette::iron));
        s.Paint(Rect(9, 18, 23, 23), s.Material(palette::alloy));
        const colour lamp = lit ? Mix(palette::teal, palette::glow, 0.4f * b) : Scaled(palette::teal, 0.3f);
        const float h = 5.0f + 4.0f * b;
        s.Paint(Ellipse(16.0f, 18.0f - h * 0.5f, 5.0f, h * 0.6f), s.Material(lamp, !lit));
        s.Bake(frame, 0, 0);
        sheet.Paste(frame, f * fw, 0);
        cells.push_back({f * fw, 0, fw, fh});
    }
    return sheet.WritePng(out.images + "/checkpoint.png") &&
           WriteSheetJson(out.sheets + "/checkpoint.json", cells, sheet.Width(), sheet.Height());
}

bool MakeCollectible(const outputFolders& out)
{
    canvas c(32, 32);
    c.Glow(16.0f, 16.0f, 16.0f, palette::gold, 0.7f);
    sprite s(32, 32);
    s.Paint(PickupStar(), s.Material(palette::gold));
    s.Paint(Ellipse(16.0f, 16.0f, 4.5f, 4.5f), s.Material(palette::glow, false));
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/collectible.png");
}

bool MakeArmour(const outputFolders& out, const char* name, colour pole, bool plus)
{
    canvas c(32, 32);
    c.Glow(16.0f, 16.0f, 16.0f, pole, 0.45f);
    sprite s(32, 32);
    s.Paint(Polygon({5, 5, 16, 2, 27, 5, 26, 17, 16, 29, 6, 17}), s.Material(pole));
    const int sign = s.Material(palette::glow, false);
    s.Paint(Rect(11, 13, 21, 16), sign);
    if (plus)
        s.Paint(Rect(14.5f, 9.5f, 17.5f, 19.5f), sign);
    s.Bake(c, 0, 0);
    return c.WritePng(out.images + "/" + name + ".png");
}

bool MakeExitDoor(const outputFolders& out)
{
    canvas c(64, 96);
    c.Glow(32.0f, 56.0f, 40.0f, palette::gold, 0.25f);
    sprite s(64, 96);
    s.Paint(Rect(6, 8, 58, 96), s.Material(palette::steel));
    s.Paint(Rect(14, 22, 50, 96), s.Material(Scaled(Mix(palette::glow, palette::gold, 0.4f), 0.72f), false));
    s.Paint(Rect(6, 8, 58, 14), s.Material(palette::alloy));
    s.Bake(c, 0, 0);
    c.Fill(CentredText("EXIT", 32.0f, 4.5f, 1.0f), palette::title, 1.0f);
    c.Fill(Polygon({26, 50, 40, 59, 26, 68}), palette::panel, 0.8f);
    return c.WritePng(out.images + "/exitDoor.png");
}

} // namespace

bool MakeProps(const outputFolders& out)
{
    return MakeDisc(out, "discPositive", palette::positive, true) &&
           MakeDisc(out, "discNegative", palette::negative, false) && MakeArmIndicator(out) &&
           MakePlatforms(out) && MakeSpikes(out) && MakeWall(out) && MakeBox(out) && MakeCheckpoint(out) &&
           MakeCollectible(out) && MakeArmour(out, "armourPositive", palette::positive, true) &&
           MakeArmour(out, "armourNegative", palette::negative, false) && MakeExitDoor(out);
}

} // namespace art
