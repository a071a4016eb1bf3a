/*
 * Builds row-vector transforms by overwriting entries of an identity matrix, and multiplies and
 * compares them entry by entry. With points as rows on the left, A * B applies A first.
 */
#include "math/matrix4.h"

#include <cmath>

matrix4 matrix4::Scaling(float x, float y, float z)
{
    matrix4 s;
    s.m[0][0] = x;
    s.m[1][1] = y;
    s.m[2][2] = z;
    return s;
}

matrix4 matrix4::RotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    matrix4 r;
    r.m[0][0] = c;
    // A quarter turn has s = 1 and c near 0, so (1, 0) maps to (0, 1).
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

matrix4 matrix4::Translation(float x, float y, float z)
{
    matrix4 t;
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

matrix4 matrix4::operator*(const matrix4& rhs) const
{
    matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][0] * rhs.m[0][c] + m[r][1] * rhs.m[1][c] + m[r][2] * rhs.m[2][c] + m[r][3] * rhs.m[3][c];
    return out;
}

bool matrix4::operator==(const matrix4& rhs) const
{
    // The comparison is exact, so a NaN entry makes a matrix unequal even to itself.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != rhs.m[r][c])
                return false;
    return true;
}
