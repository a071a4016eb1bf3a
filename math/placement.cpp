#include "math/placement.h"

#include <cmath>

vector4 PlacePoint(transform& t, const vector4& p)
{
    const auto& o = t.GetOrientation();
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
    float nx = n.x;
    float ny = n.y;
    const float sx = t.scale.x;
    const float sy = t.scale.y;
    if (sx != sy && sx != 0.0f && sy != 0.0f)
    {
        // Dividing rather than multiplying by an inverse keeps an axis-aligned normal
        // exactly unit, so rectangles see the same normals as under a uniform scale.
        const float mx = n.x / sx;
        const float my = n.y / sy;
        const float length = std::sqrt(mx * mx + my * my);
        if (length > 0.0f && std::isfinite(length))
        {
            nx = mx / length;
            ny = my / length;
        }
    }
    const float c = std::cos(t.rotation);
    const float s = std::sin(t.rotation);
    return {c * nx - s * ny, s * nx + c * ny, 0.0f, 0.0f};
}

bool IsFinite4(const vector4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
