/*
 * Works out which pixels a list of render items can touch, erring towards too many. ItemsPixelRect
 * projects the eight corners of each instance's mesh bounds, gathers them in one box of normalized
 * device coordinates, then rounds that box outward to pixels and adds a margin. Whenever a bound
 * can't be worked out, it gives up and returns the whole target. Grown and Union let callers widen
 * and merge such rectangles.
 */
#include "engine/graphics/screenbounds.h"

#include "engine/component/renderer/renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/instancerecords.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shaderhandler.h"
#include "math/viewmath.h"

#include <algorithm>
#include <cmath>

namespace
{

// Nearer the camera's plane than this, a corner's projection is taken as unbounded.
constexpr float kSmallestW = 1e-4f;

struct ndcBox
{
    // Starts inside out, so the first corner sets both ends; low still above high at the end means
    // no corner was added.
    float low[2] = {INFINITY, INFINITY};
    float high[2] = {-INFINITY, -INFINITY};
};

// Adds the mesh's corners under `m` (into clip coordinates); false when one of them has
// no finite place on the screen.
bool AddCorners(ndcBox& box, const viewmath::boundingBox& bounds, const matrix4& m)
{
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of corner pick the side on x, y and z: corner 5 is +x, -y, +z.
        const vector4 p{bounds.center[0] + ((corner & 1) ? bounds.extents[0] : -bounds.extents[0]),
                        bounds.center[1] + ((corner & 2) ? bounds.extents[1] : -bounds.extents[1]),
                        bounds.center[2] + ((corner & 4) ? bounds.extents[2] : -bounds.extents[2]), 1.0f};
        const vector4 clip = viewmath::Transform(p, m);
        // Written as a negated test so that a NaN w fails too. Dividing by a w near or below zero
        // would throw the corner far off or mirror it.
        if (!(clip.w >= kSmallestW))
            return false;
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        box.low[0] = std::min(box.low[0], x);
        box.low[1] = std::min(box.low[1], y);
        box.high[0] = std::max(box.high[0], x);
        box.high[1] = std::max(box.high[1], y);
    }
    return true;
}

bool Bounded(const shaderHandler& handler)
{
    return handler.shadingType == ShadingType::Color || handler.shadingType == ShadingType::Texture;
}

// Rounds down, as PixelAbove rounds up: 0.25 on a size of 100 gives 62.5, hence 62 here and 63
// there. The clamp keeps results within 0 to size.
int32_t PixelBelow(float ndc, int32_t size)
{
    const float p = std::floor((std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size));
    return static_cast<int32_t>(p);
}

int32_t PixelAbove(float ndc, int32_t size)
{
    const float p = std::ceil((std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size));
    return static_cast<int32_t>(p);
}

} // namespace

targetRect WholeTarget(int32_t width, int32_t height)
{
    return {0, 0, std::max(width, 0), std::max(height, 0)};
}

targetRect Grown(const targetRect& r, int32_t dx, int32_t dy, int32_t width, int32_t height)
{
    // Items wholly past the right edge of a 100-pixel width give left = right = 100; growing that
    // would yield a strip over column 99.
    if (r.Empty())
        return r;
    return {std::max(r.left - dx, 0), std::max(r.bottom - dy, 0), std::min(r.right + dx, width),
            std::min(r.top + dy, height)};
}

targetRect Union(const targetRect& a, const targetRect& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
            std::max(a.top, b.top)};
}

targetRect ItemsPixelRect(const std::vector<renderItem>& items, int32_t width, int32_t height)
{
    const targetRect whole = WholeTarget(width, height);
    const matrix4 camera = GetViewMatrix() * GetProjectionMatrix();
    const float aspect = AspectRatio();
    ndcBox box;
    for (const renderItem& item : items)
    {
        if (!item.renderer || !item.handler)
            continue;
        if (!Bounded(*item.handler))
            return whole;
        const std::shared_ptr<mesh>* shape = meshFactory.Find(item.renderer->meshID);
        if (!shape || !*shape)
            return whole;
        // A negative count becomes 0 first; cast directly, -1 would be 4294967295.
        const uint32_t count =
            DrawableCount(item.instances, static_cast<uint32_t>(std::max(item.instanceCount, 0)));
        for (uint32_t i = 0; i < count; ++i)
        {
            // Placed as the instance records place it.
            transform t;
            t = item.instances[i].transform;
            PrepareInstanceTransform(t, aspect);
            const matrix4 world = t.GetWorld();
            // Screen-space instances skip the camera; their world matrix alone leads to clip
            // coordinates.
            const bool inWorld = t.coordSystem != coordinateSystem::Screen;
            if (!AddCorners(box, (*shape)->bounds, inWorld ? world * camera : world))
                return whole;
        }
    }
    if (box.low[0] > box.high[0])
        return {};
    // A pixel to spare: rasterization rules and the blending of edge pixels.
    return Grown({PixelBelow(box.low[0], width), PixelBelow(box.low[1], height),
                  PixelAbove(box.high[0], width), PixelAbove(box.high[1], height)},
                 1, 1, width, height);
}
