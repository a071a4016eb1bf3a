#pragma once
// The four-float value used for positions, scales, velocities, forces, colours and offsets.

struct vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr vector4() = default;
    constexpr vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    vector4 operator+(const vector4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    vector4 operator-(const vector4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }

    // Any unequal component counts, and a NaN never equals itself.
    bool operator!=(const vector4& v) const { return !(x == v.x) || !(y == v.y) || !(z == v.z) || !(w == v.w); }

    // Scales to unit length over all four components; a zero vector stays as it is.
    void Normalize();
};
