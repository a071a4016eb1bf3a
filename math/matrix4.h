#pragma once
// A 4x4 float matrix, row-major, used with row vectors: a point p maps to p x M.

struct matrix4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static matrix4 Identity() { return {}; }
    static matrix4 Scaling(float x, float y, float z);
    static matrix4 RotationZ(float radians);
    static matrix4 Translation(float x, float y, float z);

    matrix4 operator*(const matrix4& rhs) const;
    bool operator==(const matrix4& rhs) const;
};
