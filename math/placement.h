#pragma once
// Where a shape's local geometry lands in the world under an entity transform, and the
// small vector sums the collision code is written in. Every collision routine places its
// points through these, so all of them agree to the last bit.
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <cmath>

// The transform's rotation-scale block applied to (p.x, p.y), plus its position; z and w
// are the transform's own.
vector4 PlacePoint(transform& t, const vector4& p);

// The block alone applied to (p.x, p.y): an offset, so z and w are 0.
vector4 CarryByBlock(transform& t, const vector4& p);

// A local edge normal turned into the world. Under a uniform scale this is the rotation
// alone (the stored length is kept). Under a non-uniform scale the normal follows the
// inverse scale before the rotation and is renormalised, so that it stays perpendicular
// to the placed edge. z and w are 0.
vector4 WorldNormal(const transform& t, const vector4& n);

// The same with the rotation's cosine and sine given, for callers that turn many normals
// of one body (inline: the physics step calls it per edge).
inline vector4 WorldNormal(const transform& t, float c, float s, const vector4& n)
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
    return {c * nx - s * ny, s * nx + c * ny, 0.0f, 0.0f};
}

// The radius a circle of the given scaled radius touches with on this entity.
inline float ContactRadius(const transform& t, float scaledRadius)
{
    return t.scale.x * 0.5f * scaledRadius;
}

inline float Dot2(const vector4& a, const vector4& b)
{
    return a.x * b.x + a.y * b.y;
}

// The z component of the 3-D cross product of the x-y parts.
inline float Cross2(const vector4& a, const vector4& b)
{
    return a.x * b.y - a.y * b.x;
}

inline float LengthSquared4(const vector4& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w;
}

// All four components are finite numbers.
bool IsFinite4(const vector4& v);
