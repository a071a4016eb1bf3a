#pragma once
// The magnet motif the title screens, the loading screen and the splash share: a
// horseshoe magnet whose left pole is positive red and right pole negative blue, and the
// field lines of a dipole.
#include "tools/art/canvas.h"

namespace art
{

// The magnet centred on (cx, cy), `size` pixels across, painted into a new sprite part
// set and baked over the canvas.
void DrawMagnet(canvas& target, float cx, float cy, float size, float alpha = 1.0f);

// Faint field lines of a dipole with poles at (ax, ay) and (bx, by) over the whole canvas:
// curves of constant cos(angle at a) - cos(angle at b), `count` of them.
void DrawFieldLines(canvas& target, float ax, float ay, float bx, float by, int count, colour c, float alpha);

// The pickups' four-pointed star on a 32 x 32 cell; the level's collectible and its HUD
// icon share it.
shape PickupStar();

// Big lettering in the title's warm yellow, outlined, lit from the top left, with a
// soft drop shadow, centred on (cx, cy).
void DrawTitleText(canvas& target, const std::string& text, float cx, float cy, float scale,
                   colour c = palette::title);

} // namespace art
