/*
 * Checks the four-component vector's arithmetic, inequality and normalization. The arithmetic and
 * zero-vector checks go through operator!=, so they are only as good as the inequality test's
 * table.
 */
#include "math/vector4.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Vector4, Arithmetic)
{
    const vector4 a(1, 2, 3, 4), b(0.5f, -1, 2, 0);
    EXPECT_FALSE(a * 2 != vector4(2, 4, 6, 8));
    EXPECT_FALSE(a + b != vector4(1.5f, 1, 5, 4));
    EXPECT_FALSE(a - b != vector4(0.5f, 3, 1, 4));
}

TEST(Vector4, InequalityCountsEveryComponentAndNaN)
{
    const float nan = std::nanf("");
    struct Case
    {
        vector4 a, b;
        bool differs;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, false}, {{1, 2, 3, 4}, {1, 2, 3, 5}, true},
        {{0, 0, 0, 0}, {-0.0f, 0, 0, 0}, false}, {{nan, 0, 0, 0}, {nan, 0, 0, 0}, true},
        {{0, 0, 0, nan}, {0, 0, 0, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a != c.b, c.differs);
}

TEST(Vector4, NormalizeUsesAllFourComponents)
{
    vector4 v(3, 0, 0, 4);
    // The length is sqrt(9 + 16) = 5, giving 0.6 and 0.8; leaving w out would give x = 1.
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.w, 0.8f);

    vector4 zero;
    zero.Normalize();
    // A division by the zero length would leave NaNs, which operator!= reports as different.
    EXPECT_FALSE(zero != vector4());
}
