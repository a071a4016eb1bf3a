#pragma once
// The angle of a particle's velocity, which a particle without a spin turns to every
// update: std::atan2 of floats to the bit, without the library call, a vector of
// particles at a time. It is the standard library's own method (the quotient reduced to a
// small interval, an odd polynomial of eleven terms, the quadrant put back) with every
// step applied to all lanes at once and its branches turned into selections, since the
// directions of a cloud of particles are random and mispredicted branches cost more than
// the arithmetic. Each lane sees the very additions, multiplications and divisions, in
// the very order, of the library's scalar code, and a lane operation rounds as the scalar
// one does, whatever the vector width (IEEE operations; no contraction into fused
// multiply-adds, which the build forbids, even where the instruction set has them), so
// every lane gives the library's float. The arctangent part was compared with the
// library's on every non-negative float there is. Pairs outside the common case (a zero,
// an infinity, a NaN, x = 1, a quotient beyond 2^60) go to std::atan2 itself.
#include <bit>
#include <cmath>
#include <cstdint>

namespace travelangle
{

// Vectors of n floats, and of n 32-bit integers (what comparing them gives).
template <int n> struct lanes
{
    typedef float floats __attribute__((vector_size(4 * n)));
    typedef int32_t ints __attribute__((vector_size(4 * n)));
};

template <class F> using IntsOf = decltype(F{} < F{});

template <class F> inline constexpr int LaneCount = sizeof(F) / sizeof(float);

template <class F> [[gnu::always_inline]] inline IntsOf<F> Bits(const F& f)
{
    return std::bit_cast<IntsOf<F>>(f);
}

template <class F> [[gnu::always_inline]] inline F FromBits(const IntsOf<F>& i)
{
    return std::bit_cast<F>(i);
}

inline int32_t Bits(float f)
{
    return std::bit_cast<int32_t>(f);
}

// Every lane v. (0 + v would turn -0 into +0; v - 0 is v for every float.)
template <class F> [[gnu::always_inline]] constexpr F Splat(float v)
{
    return v - F{};
}

// std::atan(x) of floats x >= 0 (or NaN), to the bit.
template <class F> [[gnu::always_inline]] inline F AtanOfNonNegative(const F& x)
{
    // Held as whole vectors so that each is one operand read from memory.
    static constexpr F t[] = {
        Splat<F>(3.3333334327e-01f),  Splat<F>(-2.0000000298e-01f), Splat<F>(1.4285714924e-01f),
        Splat<F>(-1.1111110449e-01f), Splat<F>(9.0908870101e-02f),  Splat<F>(-7.6918758452e-02f),
        Splat<F>(6.6610731184e-02f),  Splat<F>(-5.8335702866e-02f), Splat<F>(4.9768779427e-02f),
        Splat<F>(-3.6531571299e-02f), Splat<F>(1.6285819933e-02f)};
    // Row 0 leaves x as it is; rows 1 to 4 reduce it about 0.5, 1, 1.5 and infinity to
    // (a x - b) / (a + b x), which is 2x - 1 over 2 + x, x - 1 over x + 1, x - 1.5 over
    // 1 + 1.5 x and -1 / x with the same roundings, and add atan of that point back.
    static constexpr float high[] = {0.0f, 4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f,
                                     1.5707962513e+00f};
    static constexpr float low[] = {0.0f, 5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f,
                                    7.5497894159e-08f};
    static constexpr float a[] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float b[] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
    using I = IntsOf<F>;
    const I ix = Bits(x);
    // Each row's lanes are also in every row before it, so a lane's entry is row 0's bits
    // plus the step to every row it is in (integer sums, so exact).
    const I inRow[] = {ix >= 0x3ee00000, ix >= 0x3f300000, ix >= 0x3f980000, ix >= 0x401c0000};
    const auto row = [&inRow](const float(&table)[5])
    {
        I v = Bits(Splat<F>(table[0]));
        for (int r = 1; r < 5; ++r)
            v += inRow[r - 1] & (Bits(table[r]) - Bits(table[r - 1]));
        return FromBits<F>(v);
    };
    const F ar = row(a), br = row(b);
    const F y = (ar * x - br) / (ar + br * x);
    const F z = y * y;
    const F w = z * z;
    const F odd = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
    const F even = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
    const F reduced = row(high) - ((y * (odd + even) - row(low)) - y);
    static constexpr F farAngle = Splat<F>(high[4] + low[4]);
    const F huge = ix > 0x7f800000 ? x + x : farAngle;
    return ix >= 0x4c000000 ? huge : (ix < 0x31000000 ? x : reduced); // x >= 2^25 or NaN; x < 2^-29
}

// std::atan2(y, x) of floats, lane by lane, to the bit.
template <class F> [[gnu::always_inline]] inline F Atan2(const F& y, const F& x)
{
    constexpr float pi = 3.1415927410e+00f;
    constexpr float piLow = -8.7422776573e-08f;
    using I = IntsOf<F>;
    const I hx = Bits(x), hy = Bits(y);
    const I ix = hx & 0x7fffffff, iy = hy & 0x7fffffff;
    const I k = (iy - ix) >> 23; // about the quotient's binary exponent
    const I special =
        (ix == 0) | (iy == 0) | (ix >= 0x7f800000) | (iy >= 0x7f800000) | (hx == 0x3f800000) | (k > 60);
    const F quotientAngle = AtanOfNonNegative(FromBits<F>(Bits(y / x) & 0x7fffffff));
    const F z = ((hx < 0) & (k < -60)) ? 0.0f : quotientAngle;
    const F r = hx < 0 ? pi - (z - piLow) : z;
    F angle = hy < 0 ? -r : r;
    int32_t anySpecial = 0;
    for (int i = 0; i < LaneCount<F>; ++i)
        anySpecial |= special[i];
    if (anySpecial != 0)
        for (int i = 0; i < LaneCount<F>; ++i)
            if (special[i] != 0)
                angle[i] = std::atan2(y[i], x[i]);
    return angle;
}

// One lane's worth, for single values.
inline float AtanOfNonNegative(float x)
{
    using F = lanes<4>::floats;
    return AtanOfNonNegative(Splat<F>(x))[0];
}

inline float Atan2(float y, float x)
{
    using F = lanes<4>::floats;
    return Atan2(Splat<F>(y), Splat<F>(x))[0];
}

} // namespace travelangle
