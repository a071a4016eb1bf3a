#pragma once
// The angle of a particle's velocity, which a particle without a spin turns to every
// update: std::atan2 of floats to the bit, without the library call, four particles at a
// time. It is the standard library's own method (the quotient reduced to a small interval,
// an odd polynomial of eleven terms, the quadrant put back) with every step applied to
// four lanes at once and its branches turned into selections, since the directions of a
// cloud of particles are random and mispredicted branches cost more than the arithmetic.
// Each lane sees the very additions, multiplications and divisions, in the very order, of
// the library's scalar code, and a lane operation rounds as the scalar one does (IEEE,
// no contraction into fused multiply-adds: the build forbids it), so every lane gives the
// library's float. The arctangent part was compared with the library's on every
// non-negative float there is. Pairs outside the common case (a zero, an infinity, a NaN,
// x = 1, a quotient beyond 2^60) go to std::atan2 itself.
#include <bit>
#include <cmath>
#include <cstdint>

namespace travelangle
{

inline constexpr int lanes = 4;
using floats = float __attribute__((vector_size(4 * lanes)));
using ints = int32_t __attribute__((vector_size(4 * lanes)));

inline ints Bits(floats f)
{
    return std::bit_cast<ints>(f);
}

inline floats FromBits(ints i)
{
    return std::bit_cast<floats>(i);
}

inline int32_t Bits(float f)
{
    return std::bit_cast<int32_t>(f);
}

// Every lane v. (0 + v would turn -0 into +0; v - 0 is v for every float.)
constexpr floats Splat(float v)
{
    return v - floats{};
}

// std::atan(x) of floats x >= 0 (or NaN), to the bit.
inline floats AtanOfNonNegative(floats x)
{
    // Held as whole vectors so that each is one operand read from memory.
    static constexpr floats t[] = {
        Splat(3.3333334327e-01f),  Splat(-2.0000000298e-01f), Splat(1.4285714924e-01f),
        Splat(-1.1111110449e-01f), Splat(9.0908870101e-02f),  Splat(-7.6918758452e-02f),
        Splat(6.6610731184e-02f),  Splat(-5.8335702866e-02f), Splat(4.9768779427e-02f),
        Splat(-3.6531571299e-02f), Splat(1.6285819933e-02f)};
    // Row 0 leaves x as it is; rows 1 to 4 reduce it about 0.5, 1, 1.5 and infinity to
    // (a x - b) / (a + b x), which is 2x - 1 over 2 + x, x - 1 over x + 1, x - 1.5 over
    // 1 + 1.5 x and -1 / x with the same roundings, and add atan of that point back.
    static constexpr float high[] = {0.0f, 4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f,
                                     1.5707962513e+00f};
    static constexpr float low[] = {0.0f, 5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f,
                                    7.5497894159e-08f};
    static constexpr float a[] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float b[] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
    const ints ix = Bits(x);
    // Each row's lanes are also in every row before it, so a lane's entry is row 0's bits
    // plus the step to every row it is in (integer sums, so exact).
    const ints inRow[] = {ix >= 0x3ee00000, ix >= 0x3f300000, ix >= 0x3f980000, ix >= 0x401c0000};
    const auto row = [&inRow](const float(&table)[5])
    {
        ints v = Bits(Splat(table[0]));
        for (int r = 1; r < 5; ++r)
            v += inRow[r - 1] & (std::bit_cast<int32_t>(table[r]) - std::bit_cast<int32_t>(table[r - 1]));
        return FromBits(v);
    };
    const floats ar = row(a), br = row(b);
    const floats y = (ar * x - br) / (ar + br * x);
    const floats z = y * y;
    const floats w = z * z;
    const floats odd = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
    const floats even = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
    const floats reduced = row(high) - ((y * (odd + even) - row(low)) - y);
    static constexpr floats farAngle = Splat(high[4] + low[4]);
    const floats huge = ix > 0x7f800000 ? x + x : farAngle;
    return ix >= 0x4c000000 ? huge : (ix < 0x31000000 ? x : reduced); // x >= 2^25 or NaN; x < 2^-29
}

// std::atan2(y, x) of floats, lane by lane, to the bit.
inline floats Atan2(floats y, floats x)
{
    constexpr float pi = 3.1415927410e+00f;
    constexpr float piLow = -8.7422776573e-08f;
    const ints hx = Bits(x), hy = Bits(y);
    const ints ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    const ints k = (iy - ix) >> 23; // about the quotient's binary exponent
    const ints special =
        (ix == 0) | (iy == 0) | (ix >= 0x7f800000) | (iy >= 0x7f800000) | (hx == 0x3f800000) | (k > 60);
    const floats quotientAngle = AtanOfNonNegative(FromBits(Bits(y / x) & 0x7fffffff));
    const floats z = (hx < 0) & (k < -60) ? 0.0f : quotientAngle;
    const floats r = hx < 0 ? pi - (z - piLow) : z;
    floats angle = hy < 0 ? -r : r;
    int32_t anySpecial = 0;
    for (int i = 0; i < lanes; ++i)
        anySpecial |= special[i];
    if (anySpecial != 0)
        for (int i = 0; i < lanes; ++i)
            if (special[i] != 0)
                angle[i] = std::atan2(y[i], x[i]);
    return angle;
}

// One lane's worth, for single values.
inline float AtanOfNonNegative(float x)
{
    return AtanOfNonNegative(Splat(x))[0];
}

inline float Atan2(float y, float x)
{
    return Atan2(Splat(y), Splat(x))[0];
}

} // namespace travelangle
