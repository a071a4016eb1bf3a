// The particles' own arctangent must give std::atan2's float for every pair, since the
// rotation of every particle and the golden sequences depend on it to the bit.
#include "engine/component/particleemitters/travelangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace
{

float FromBits(uint32_t bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

::testing::AssertionResult SameFloat(float actual, float expected)
{
    if (std::isnan(actual) && std::isnan(expected))
        return ::testing::AssertionSuccess();
    if (travelangle::Bits(actual) == travelangle::Bits(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << actual << " instead of " << expected;
}

TEST(TravelAngle, TheArctangentMatchesTheLibraryAcrossTheFloats)
{
    // Every 4099th bit pattern of the non-negative floats, which passes through every
    // reduction interval and both ends many times; all of them were checked once.
    for (uint64_t bits = 0; bits <= 0x7fffffffu; bits += 4099)
    {
        const float x = FromBits(static_cast<uint32_t>(bits));
        ASSERT_TRUE(SameFloat(travelangle::AtanOfNonNegative(x), std::atan(x))) << std::hexfloat << x;
    }
    // The interval edges themselves and their neighbours.
    for (uint32_t edge : {0x31000000u, 0x3ee00000u, 0x3f300000u, 0x3f980000u, 0x401c0000u, 0x4c000000u})
        for (uint32_t bits = edge - 2; bits <= edge + 2; ++bits)
            EXPECT_TRUE(SameFloat(travelangle::AtanOfNonNegative(FromBits(bits)), std::atan(FromBits(bits))))
                << std::hex << bits;
}

TEST(TravelAngle, Atan2MatchesTheLibraryForEveryKindOfPair)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float special[] = {0.0f,  -0.0f,  1.0f, -1.0f, inf,    -inf,    nan,     1e-30f, -1e-30f,
                             1e30f, -1e30f, 0.5f, -2.5f, 1e-45f, -1e-45f, 3.4e38f, 7.0f,   1.0f + 1e-7f};
    for (float y : special)
        for (float x : special)
            EXPECT_TRUE(SameFloat(travelangle::Atan2(y, x), std::atan2(y, x)))
                << std::hexfloat << y << ", " << x;

    std::mt19937_64 random(20241226u);
    std::uniform_real_distribution<float> velocity(-20.0f, 20.0f);
    for (int i = 0; i < 200'000; ++i)
    {
        // Velocities as particles have them, and any two bit patterns.
        const uint64_t r = random();
        const float y = i % 2 ? velocity(random) : FromBits(static_cast<uint32_t>(r));
        const float x = i % 2 ? velocity(random) : FromBits(static_cast<uint32_t>(r >> 32));
        ASSERT_TRUE(SameFloat(travelangle::Atan2(y, x), std::atan2(y, x))) << std::hexfloat << y << ", " << x;
    }
}

TEST(TravelAngle, EveryLaneOfAVectorIsItsOwnPair)
{
    // Lanes of the slow path (zeros, infinities, NaN, x = 1, far quotients) beside
    // ordinary ones, in every mix: each lane still gives its own pair's angle.
    using F = travelangle::lanes<4>::floats;
    const float inf = std::numeric_limits<float>::infinity();
    const float odd[] = {0.0f, -0.0f,  inf,  -inf, std::numeric_limits<float>::quiet_NaN(),
                         1.0f, 1e-30f, 1e30f};
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> velocity(-20.0f, 20.0f);
    for (int i = 0; i < 20'000; ++i)
    {
        F y, x;
        for (int lane = 0; lane < 4; ++lane)
        {
            y[lane] = random() % 3 == 0 ? odd[random() % 8] : velocity(random);
            x[lane] = random() % 3 == 0 ? odd[random() % 8] : velocity(random);
        }
        const F angle = travelangle::Atan2(y, x);
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE(SameFloat(angle[lane], std::atan2(y[lane], x[lane])))
                << "lane " << lane << ": " << std::hexfloat << y[lane] << ", " << x[lane];
    }
}

} // namespace
