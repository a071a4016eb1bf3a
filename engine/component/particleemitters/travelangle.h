#pragma once
// The angle of a particle's velocity, which a particle without a spin turns to every
// update: std::atan2 of floats to the bit, without the library call. It is the standard
// library's own method (the quotient reduced to a small interval, an odd polynomial of
// eleven terms, the quadrant put back) with its steps chosen from tables instead of
// branches, since the directions of a cloud of particles are random and mispredicted
// branches cost more than the arithmetic; every reduction is written so that it rounds as
// the library's does. The arctangent part was compared with the library's on every
// non-negative float there is. Pairs outside the common case (a zero, an infinity, a NaN,
// x = 1, a quotient beyond 2^60) go to std::atan2 itself.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace travelangle
{

inline int32_t Bits(float f)
{
    int32_t i = 0;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// std::atan(x) of a float x >= 0 (or NaN), to the bit.
inline float AtanOfNonNegative(float x)
{
    static constexpr float t[] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f,
                                  -1.1111110449e-01f, 9.0908870101e-02f,  -7.6918758452e-02f,
                                  6.6610731184e-02f,  -5.8335702866e-02f, 4.9768779427e-02f,
                                  -3.6531571299e-02f, 1.6285819933e-02f};
    // Row 0 leaves x as it is; rows 1 to 4 reduce it about 0.5, 1, 1.5 and infinity to
    // (a x - b) / (c + d x), which is 2x - 1 over 2 + x, x - 1 over x + 1, x - 1.5 over
    // 1 + 1.5 x and -1 / x with the same roundings, and add atan of that point back.
    static constexpr float high[] = {0.0f, 4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f,
                                     1.5707962513e+00f};
    static constexpr float low[] = {0.0f, 5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f,
                                    7.5497894159e-08f};
    static constexpr float a[] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float b[] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
    static constexpr float c[] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float d[] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
    const int32_t ix = Bits(x);
    if (ix >= 0x4c000000) // x >= 2^25, or NaN
        return ix > 0x7f800000 ? x + x : high[4] + low[4];
    if (ix < 0x31000000) // x < 2^-29
        return x;
    const int row =
        int{ix >= 0x3ee00000} + int{ix >= 0x3f300000} + int{ix >= 0x3f980000} + int{ix >= 0x401c0000};
    x = (a[row] * x - b[row]) / (c[row] + d[row] * x);
    const float z = x * x;
    const float w = z * z;
    const float odd = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
    const float even = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
    return high[row] - ((x * (odd + even) - low[row]) - x);
}

// std::atan2(y, x) of floats, to the bit.
inline float Atan2(float y, float x)
{
    constexpr float pi = 3.1415927410e+00f;
    constexpr float piLow = -8.7422776573e-08f;
    const int32_t hx = Bits(x), hy = Bits(y);
    const int32_t ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    if (ix == 0 || iy == 0 || ix >= 0x7f800000 || iy >= 0x7f800000 || hx == 0x3f800000)
        return std::atan2(y, x);
    const int32_t k = (iy - ix) >> 23; // about the quotient's binary exponent
    if (k > 60)
        return std::atan2(y, x);
    const float quotientAngle = AtanOfNonNegative(std::fabs(y / x));
    const float z = hx < 0 && k < -60 ? 0.0f : quotientAngle;
    const float r = hx < 0 ? pi - (z - piLow) : z;
    return hy < 0 ? -r : r;
}

} // namespace travelangle
