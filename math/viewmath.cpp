/*
 * Builds view and projection matrices, maps points and boxes through them, and tests boxes against
 * a view frustum. GLM does the inverse and the matrix-vector product on copies of the matrices.
 * Unproject and TransformBox rest on TransformCoord and its divide by w. FrustumFromProjection
 * reads back the cells PerspectiveFovLH wrote, and Disjoint builds its planes from the result in
 * view space, so the box must be in view space too.
 */
#include "math/viewmath.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

namespace viewmath
{

namespace
{

// A row-major matrix for row vectors has the storage of GLM's column-major matrix for
// column vectors that does the same thing, so the two convert by copying.
glm::mat4 ToGlm(const matrix4& m)
{
    return glm::make_mat4(&m.m[0][0]);
}

matrix4 FromGlm(const glm::mat4& g)
{
    matrix4 m;
    std::memcpy(&m.m[0][0], glm::value_ptr(g), sizeof m.m);
    return m;
}

glm::vec3 Xyz(const vector4& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

matrix4 LookToLH(const vector4& eye, const vector4& direction, const vector4& up)
{
    const glm::vec3 e = Xyz(eye);
    const glm::vec3 z = glm::normalize(Xyz(direction));
    // The order up x z makes x point right in a left-handed frame. A direction parallel to `up`
    // gives a zero cross product, and normalizing that yields NaNs.
    const glm::vec3 x = glm::normalize(glm::cross(Xyz(up), z));
    const glm::vec3 y = glm::cross(z, x);
    matrix4 m;
    m.m[0][0] = x.x;
    m.m[1][0] = x.y;
    m.m[2][0] = x.z;
    m.m[0][1] = y.x;
    m.m[1][1] = y.y;
    m.m[2][1] = y.z;
    m.m[0][2] = z.x;
    m.m[1][2] = z.y;
    m.m[2][2] = z.z;
    m.m[3][0] = -glm::dot(x, e);
    m.m[3][1] = -glm::dot(y, e);
    m.m[3][2] = -glm::dot(z, e);
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

matrix4 PerspectiveFovLH(float fovY, float aspect, float nearZ, float farZ)
{
    const float h = 1.0f / std::tan(0.5f * fovY);
    const float w = h / aspect;
    // With near 1 and far 101, q is 1.01, so depth q - q n / z is 0 at z = 1 and 1 at z = 101. The
    // 1 in m[2][3] copies view z into w for that divide.
    const float q = farZ / (farZ - nearZ);
    matrix4 m;
    m.m[0][0] = w;
    m.m[1][1] = h;
    m.m[2][2] = q;
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearZ;
    m.m[3][3] = 0.0f;
    return m;
}

matrix4 Transpose(const matrix4& m)
{
    matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

matrix4 Inverse(const matrix4& m)
{
    return FromGlm(glm::inverse(ToGlm(m)));
}

vector4 Transform(const vector4& v, const matrix4& m)
{
    const glm::vec4 r = ToGlm(m) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

vector4 TransformCoord(const vector4& v, const matrix4& m)
{
    const vector4 r = Transform({v.x, v.y, v.z, 1.0f}, m);
    return {r.x / r.w, r.y / r.w, r.z / r.w, 1.0f};
}

vector4 Unproject(const vector4& screen, const viewport& port, const matrix4& projection, const matrix4& view,
                  const matrix4& world)
{
    // Pixels become -1..1 with y flipped: in an 800 x 600 port at (0, 0), pixel (0, 0) gives (-1,
    // 1) and (400, 300) gives (0, 0).
    const vector4 ndc{(screen.x - port.x) / (0.5f * port.width) - 1.0f,
                      1.0f - (screen.y - port.y) / (0.5f * port.height),
                      (screen.z - port.minDepth) / (port.maxDepth - port.minDepth), 1.0f};
    const matrix4 inverse = Inverse(world * view * projection);
    return TransformCoord(ndc, inverse);
}

boundingBox TransformBox(const boundingBox& box, const matrix4& m)
{
    glm::vec3 low(INFINITY), high(-INFINITY);
    // Bits 0, 1 and 2 of `corner` pick the signs of x, y and z: 5 means +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner)
    {
        const vector4 p{box.center[0] + ((corner & 1) ? box.extents[0] : -box.extents[0]),
                        box.center[1] + ((corner & 2) ? box.extents[1] : -box.extents[1]),
                        box.center[2] + ((corner & 4) ? box.extents[2] : -box.extents[2]), 1.0f};
        const vector4 q = TransformCoord(p, m);
        low = glm::min(low, glm::vec3(q.x, q.y, q.z));
        high = glm::max(high, glm::vec3(q.x, q.y, q.z));
    }
    boundingBox out;
    const glm::vec3 center = 0.5f * (low + high);
    const glm::vec3 extents = 0.5f * (high - low);
    out.center = {center.x, center.y, center.z};
    out.extents = {extents.x, extents.y, extents.z};
    return out;
}

frustum FrustumFromProjection(const matrix4& projection)
{
    frustum f;
    f.rightSlope = 1.0f / projection.m[0][0];
    f.leftSlope = -f.rightSlope;
    f.topSlope = 1.0f / projection.m[1][1];
    f.bottomSlope = -f.topSlope;
    // Depth q - q n / z is 0 at the near plane and 1 at the far plane.
    const float q = projection.m[2][2];
    // Solves the depth terms for the planes: q = 1.01 and qn = 1.01 give near 1 and far 1.01 /
    // 0.01 = 101.
    const float qn = -projection.m[3][2];
    f.nearZ = qn / q;
    f.farZ = qn / (q - 1.0f);
    return f;
}

bool Disjoint(const frustum& f, const boundingBox& box)
{
    // Each plane as n . p <= d for the points inside; the box is outside the plane when
    // even its corner nearest the inside is beyond it.
    struct plane
    {
        glm::vec3 n;
        float d;
    };
    const plane planes[6] = {
        {{0, 0, -1}, -f.nearZ},    {{0, 0, 1}, f.farZ},      {{1, 0, -f.rightSlope}, 0},
        {{-1, 0, f.leftSlope}, 0}, {{0, 1, -f.topSlope}, 0}, {{0, -1, f.bottomSlope}, 0},
    };
    const glm::vec3 c(box.center[0], box.center[1], box.center[2]);
    const glm::vec3 e(box.extents[0], box.extents[1], box.extents[2]);
    for (const plane& p : planes)
    {
        // How far the box reaches from its centre along n. Centre (5, 0, 2), extents 1 and right
        // slope 1 give n = (1, 0, -1), radius 2 and 3 - 2 > 0: outside. The side normals need no
        // unit length, as their d is 0 and only the sign counts.
        const float radius = glm::dot(glm::abs(p.n), e);
        if (glm::dot(p.n, c) - radius > p.d)
            return true;
    }
    return false;
}

} // namespace viewmath
