/*
 * Checks the segment intersection test against a table of layouts in the xy plane. A crossing
 * counts only when it lies strictly inside both segments; touching an end, running parallel or
 * having no length does not. The table drives one loop, which checks the returned flag and then
 * the output point.
 */
#include "math/segmentcrossing.h"

#include "tests/math/shapetestsupport.h"

#include <gtest/gtest.h>
#include <limits>

TEST(SegmentCrossing, CountsOnlyCrossingsAwayFromEveryEndPoint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        vector4 p0, p1, q0, q1;
        bool crosses;
        // For "off centre" the second segment climbs from y = -1 to 3 at x = 3, so it meets y = 0
        // a quarter of the way up, at (3, 0). The expected z and w are 0 even where the inputs
        // carry other values.
        vector4 at;
    } cases[] = {
        {"an X", {-1, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, true, {0, 0, 0, 0}},
        {"off centre", {0, 0, 0, 0}, {4, 0, 0, 0}, {3, -1, 0, 0}, {3, 3, 0, 0}, true, {3, 0, 0, 0}},
        {"z and w are ignored", {-1, 0, 5, 6}, {1, 0, 7, 8}, {0, -1, 9, 9}, {0, 1, 1, 1}, true, {0, 0, 0, 0}},
        {"ends on the other segment", {-1, 0, 0, 0}, {0, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, false, {}},
        {"starts on the other segment", {0, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, false, {}},
        {"meets at the other's end", {-1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, false, {}},
        {"short of the other", {-1, 0, 0, 0}, {-0.1f, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, false, {}},
        {"parallel", {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, false, {}},
        {"collinear and overlapping", {0, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {3, 0, 0, 0}, false, {}},
        {"a zero-length segment", {0, 0, 0, 0}, {0, 0, 0, 0}, {-1, 0, 0, 0}, {1, 0, 0, 0}, false, {}},
        {"not a number", {nan, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, 1, 0, 0}, false, {}},
    };
    for (const auto& c : cases)
    {
        // The 7s mark the point as untouched: without a crossing they must come back exactly as
        // they were.
        vector4 at{7, 7, 7, 7};
        EXPECT_EQ(SegmentsCross(c.p0, c.p1, c.q0, c.q1, at), c.crosses) << c.name;
        if (c.crosses)
            shapetest::ExpectNear4(at, c.at, 1e-6f, c.name);
        else
            shapetest::ExpectEqual4(at, {7, 7, 7, 7}, std::string(c.name) + " leaves the point alone");
    }
}
