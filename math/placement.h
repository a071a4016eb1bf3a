#pragma once
// Where a shape's local geometry lands in the world under an entity transform, and the
// small vector sums the collision code is written in. Every collision routine places its
// points through these, so all of them agree to the last bit.
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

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
