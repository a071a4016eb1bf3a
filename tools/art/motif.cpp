/*
 * Draws title artwork onto a canvas by two routes. The magnet and the lettering are painted as
 * shapes into a temporary sprite and baked over the target, while the field lines are worked out
 * per pixel and blended straight in. Both add to what the canvas already holds, so callers draw
 * from back to front. The star is only returned as a shape, for the caller to paint.
 */
#include "tools/art/motif.h"

#include "tools/art/lettering.h"

#include <cmath>

namespace art
{

void DrawMagnet(canvas& target, float cx, float cy, float size, float alpha)
{
    const int s = static_cast<int>(std::ceil(size)) + 4;
    sprite m(s, s);
    const float k = size / 64.0f; // drawn on a 64-pixel design
    // The arch rises 24 design units above oy and the legs drop 30 below it, so oy sits above the
    // middle: at size 64 the sprite is 68 high, oy is 30 and the magnet covers rows 6 to 60.
    const float ox = s * 0.5f, oy = s * 0.5f - 4.0f * k;
    const float outer = 24.0f * k, inner = 12.0f * k;
    const int metal = m.Material(palette::alloy);
    const int red = m.Material(palette::positive);
    const int blue = m.Material(palette::negative);
    const shape ring = Minus(Ellipse(ox, oy, outer, outer), Ellipse(ox, oy, inner, inner));
    m.Paint([=](float x, float y) { return y <= oy && ring(x, y); }, metal);
    m.Paint(Rect(ox - outer, oy, ox - inner, oy + 12.0f * k), metal);
    m.Paint(Rect(ox + inner, oy, ox + outer, oy + 12.0f * k), metal);
    m.Paint(Rect(ox - outer, oy + 12.0f * k, ox - inner, oy + 30.0f * k), red);
    m.Paint(Rect(ox + inner, oy + 12.0f * k, ox + outer, oy + 30.0f * k), blue);
    m.Bake(target, static_cast<int>(std::lround(cx - s * 0.5f)), static_cast<int>(std::lround(cy - s * 0.5f)),
           alpha);
}

void DrawFieldLines(canvas& target, float ax, float ay, float bx, float by, int count, colour c, float alpha)
{
    const float axisX = bx - ax, axisY = by - ay;
    const float axisLength = std::sqrt(axisX * axisX + axisY * axisY);
    // The poles must not coincide, because the axis length is a divisor.
    const float ux = axisX / axisLength, uy = axisY / axisLength;
    // The line number at a point: 0 to `count` across the whole field.
    auto phase = [&](float px, float py)
    {
        const float dax = px - ax, day = py - ay, dbx = px - bx, dby = py - by;
        // The small offset keeps the divisions finite at a pole.
        const float da = std::sqrt(dax * dax + day * day) + 1e-3f,
                    db = std::sqrt(dbx * dbx + dby * dby) + 1e-3f;
        return ((dax * ux + day * uy) / da - (dbx * ux + dby * uy) / db + 2.0f) * 0.25f * count;
    };
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float p = phase(px, py);
            const float gx = phase(px + 0.5f, py) - phase(px - 0.5f, py);
            const float gy = phase(px, py + 0.5f) - phase(px, py - 0.5f);
            const float slope = std::sqrt(gx * gx + gy * gy);
            if (slope <= 0.0f || slope > 0.5f)
                continue; // too close to a pole for lines to stay apart
            const float pixels = std::fabs(p - std::round(p)) / slope; // distance to the line
            if (pixels < 1.0f)
                target.Blend(x, y, c, alpha * (1.0f - pixels));
        }
}

shape PickupStar()
{
    return Polygon({16, 2, 19, 13, 30, 16, 19, 19, 16, 30, 13, 19, 2, 16, 13, 13});
}

void DrawTitleText(canvas& target, const std::string& text, float cx, float cy, float scale, colour c)
{
    const int w = target.Width(), h = target.Height();
    const shape letters = CentredText(text, cx, cy, scale);
    // Shadow first, down and right, then the lettering itself.
    target.Fill(CentredText(text, cx + scale * 0.5f, cy + scale * 0.6f, scale), palette::panel, 0.7f);
    // Canvas-sized, so the letters keep their canvas coordinates and bake at (0, 0).
    sprite s(w, h);
    s.Paint(letters, s.Material(c));
    s.Bake(target, 0, 0);
}

} // namespace art
