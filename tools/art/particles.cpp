// Particle pictures, white or near white so that an emitter's colours tint them:
//
//   particleDust.png    a soft puff, 16 x 16 (landing dust).
//   particleSpark.png   a four-rayed spark with a hot core, 16 x 16 (a disc sticking).
//   particleFire.png    a flame tongue, 32 x 32, gold at its root (the checkpoint's fire).
//   particleSmoke.png   a wide soft cloud, 32 x 32 (the respawn smoke).
//   particleGhost.png   the player's silhouette, 48 x 48 (particles are square; the
//                       silhouette fills the middle 32 columns), half clear (its ghosting trail).
#include "tools/art/canvas.h"
#include "tools/art/generators.h"

#include <cmath>

namespace art
{

namespace
{

bool MakeDust(const outputFolders& out)
{
    canvas c(16, 16);
    c.Glow(8.0f, 8.0f, 8.0f, palette::chrome, 1.0f);
    c.Glow(6.5f, 6.5f, 4.0f, palette::glow, 0.5f);
    return c.WritePng(out.images + "/particleDust.png");
}

bool MakeSpark(const outputFolders& out)
{
    canvas c(16, 16);
    c.Fill(Union(Segment(8, 1, 8, 15, 0.8f), Segment(1, 8, 15, 8, 0.8f)), palette::glow, 0.85f);
    c.Glow(8.0f, 8.0f, 6.0f, palette::glow, 1.0f);
    return c.WritePng(out.images + "/particleSpark.png");
}

bool MakeFire(const outputFolders& out)
{
    canvas c(32, 32);
    // A teardrop: a circle below, narrowing to a point at the top.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float below = (py - 20.0f) / 10.0f; // 0 at the widest row
            const float halfWidth = below >= 0 ? 10.0f * std::sqrt(std::max(0.0f, 1.0f - below * below))
                                               : 10.0f * (1.0f + below * 0.55f);
            const float across = std::fabs(px - 16.0f) / std::max(halfWidth, 0.01f);
            if (across >= 1.0f)
                continue;
            const float heat = std::clamp(1.0f - (30.0f - py) / 28.0f, 0.0f, 1.0f); // 1 at the root
            const colour k = Mix(palette::glow, palette::gold, heat * 0.8f);
            c.Blend(x, y, k, (1.0f - across * across) * (0.5f + 0.5f * heat));
        }
    return c.WritePng(out.images + "/particleFire.png");
}

bool MakeSmoke(const outputFolders& out)
{
    canvas c(32, 32);
    c.Glow(12.0f, 17.0f, 11.0f, palette::chrome, 0.8f);
    c.Glow(20.0f, 14.0f, 11.0f, palette::chrome, 0.8f);
    c.Glow(16.0f, 19.0f, 13.0f, palette::chrome, 0.6f);
    return c.WritePng(out.images + "/particleSmoke.png");
}

bool MakeGhost(const outputFolders& out)
{
    // The idle silhouette: head, body and legs in one clear shape.
    canvas c(48, 48);
    const shape silhouette = Union(Union(Ellipse(24.0f, 15.5f, 8.5f, 7.0f), Rect(17, 22, 31, 38)),
                                   Union(Segment(22, 37, 19, 44.5f, 2.2f), Segment(26, 37, 29, 44.5f, 2.2f)));
    c.Fill(silhouette, palette::glow, 0.5f);
    return c.WritePng(out.images + "/particleGhost.png");
}

} // namespace

bool MakeParticles(const outputFolders& out)
{
    return MakeDust(out) && MakeSpark(out) && MakeFire(out) && MakeSmoke(out) && MakeGhost(out);
}

} // namespace art
