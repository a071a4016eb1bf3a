/*
 * Applies a transform's rotation-scale block to x and y, with or without the position, and turns
 * normals through the inline WorldNormal.
 */
#include "math/placement.h"

#include <cmath>

vector4 PlacePoint(transform& t, const vector4& p)
{
    const auto& o = t.GetOrientation();
    // A block of (0, -1, 1, 0) at position (5, 0) takes (2, 0) to (5, 2).
    return {o[0] * p.x + o[1] * p.y + t.position.x, o[2] * p.x + o[3] * p.y + t.position.y, t.position.z,
            t.position.w};
}

vector4 CarryByBlock(transform& t, const vector4& p)
{
    const auto& o = t.GetOrientation();
    return {o[0] * p.x + o[1] * p.y, o[2] * p.x + o[3] * p.y, 0.0f, 0.0f};
}

vector4 WorldNormal(const transform& t, const vector4& n)
{
    return WorldNormal(t, std::cos(t.rotation), std::sin(t.rotation), n);
}

bool IsFinite4(const vector4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
