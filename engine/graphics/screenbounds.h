#pragma once
// The part of a target that a list of render items can draw into, so that passes which
// only spread what the items drew can leave the rest of the target alone.
#include "engine/graphics/renderlist.h"

#include <cstdint>
#include <vector>

// A rectangle of pixels counted from the bottom-left corner, as GL counts them; right and
// top are one past the last column and row. Empty when it holds no pixel.
struct targetRect
{
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t top = 0;

    bool Empty() const { return right <= left || top <= bottom; }
};

// The whole of a width x height target.
targetRect WholeTarget(int32_t width, int32_t height);

// `r` grown by `dx` columns on either side and `dy` rows above and below, clipped to a
// width x height target; an empty rectangle stays empty.
targetRect Grown(const targetRect& r, int32_t dx, int32_t dy, int32_t width, int32_t height);

// The smallest rectangle holding both; an empty one adds nothing.
targetRect Union(const targetRect& a, const targetRect& b);

// The pixels of a width x height target (the client area) that the items' instances
// can cover, with a pixel to spare on every side. Colour and texture passes are bounded
// by their renderer's mesh under each instance's transform and the camera; any other
// pass, a mesh the registry does not hold, or a corner at or behind the camera's plane
// gives the whole target.
targetRect ItemsPixelRect(const std::vector<renderItem>& items, int32_t width, int32_t height);
