/*
 * Supplies the shape tests with transforms built in one call and with component-wise vector
 * checks, one within a tolerance and one exact. The checks use non-fatal expectations, so one bad
 * vector reports each component that is off, labelled with the caller's text.
 */
#pragma once
// Builders and checks shared by the shape and narrow-phase tests.
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace shapetest
{

// The default scale is 1 in all four components, so a caller that gives only a position gets an
// unrotated, unscaled transform.
inline std::shared_ptr<transform> Placed(vector4 position, float rotation = 0.0f, vector4 scale = {1, 1, 1, 1})
{
    auto t = std::make_shared<transform>();
    t->position = position;
    t->rotation = rotation;
    t->scale = scale;
    return t;
}

inline void ExpectNear4(const vector4& actual, const vector4& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what << " w";
}

// Compares with ==, so 0 equals -0, while a NaN fails even against another NaN.
inline void ExpectEqual4(const vector4& actual, const vector4& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what << " x";
    EXPECT_EQ(actual.y, expected.y) << what << " y";
    EXPECT_EQ(actual.z, expected.z) << what << " z";
    EXPECT_EQ(actual.w, expected.w) << what << " w";
}

} // namespace shapetest
