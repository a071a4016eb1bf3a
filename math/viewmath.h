#pragma once
// The camera's matrices and the few geometric tests the renderer needs, in the engine's
// convention: row vectors (a point p maps to p x M), left-handed, depth 0 at the near
// plane and 1 at the far plane, y up in normalized device coordinates.
#include "math/matrix4.h"
#include "math/vector4.h"

#include <array>

namespace viewmath
{

// The view of an eye at `eye` looking along `direction` with `up` as the picture's up
// (only x, y and z of each are read).
matrix4 LookToLH(const vector4& eye, const vector4& direction, const vector4& up);

// A perspective projection with the vertical view angle `fovY` (radians), the width over
// height `aspect` and the near and far plane distances.
matrix4 PerspectiveFovLH(float fovY, float aspect, float nearZ, float farZ);

matrix4 Transpose(const matrix4& m);

// The inverse of `m`; a matrix that cannot be inverted gives NaNs, which no later test
// takes for a hit.
matrix4 Inverse(const matrix4& m);

// (x, y, z, w) x M.
vector4 Transform(const vector4& v, const matrix4& m);

// (x, y, z, 1) x M divided by its w; the result's w is 1.
vector4 TransformCoord(const vector4& v, const matrix4& m);

struct viewport
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float minDepth = 0;
    float maxDepth = 1;
};

// The point of (x, y, z), in viewport pixels (y down) and depth, before world x view x
// projection: the inverse of what a draw through those matrices does. w of the result is 1.
vector4 Unproject(const vector4& screen, const viewport& port, const matrix4& projection, const matrix4& view,
                  const matrix4& world);

// An axis-aligned box as its centre and half extents.
struct boundingBox
{
    std::array<float, 3> center{0, 0, 0};
    std::array<float, 3> extents{1, 1, 1};
};

// The axis-aligned box around the eight corners of `box` transformed by `m`.
boundingBox TransformBox(const boundingBox& box, const matrix4& m);

// A view frustum in view space: the apex at the origin, looking along +z, with the slopes
// of its four side planes (x / z and y / z) and its near and far distances.
struct frustum
{
    float rightSlope = 1;
    float leftSlope = -1;
    float topSlope = 1;
    float bottomSlope = -1;
    float nearZ = 0;
    float farZ = 1;
};

// The frustum a perspective projection made by PerspectiveFovLH draws.
frustum FrustumFromProjection(const matrix4& projection);

// True when the box lies wholly outside one of the frustum's six planes. A box that
// touches or crosses the frustum never counts as disjoint, so a visible box is never
// reported; a box beyond a corner of the frustum may not be reported either.
bool Disjoint(const frustum& f, const boundingBox& box);

} // namespace viewmath
