/*
 * Solves p0 + t r = q0 + u s with 2D cross products and keeps crossings inside both segments.
 */
#include "math/segmentcrossing.h"

namespace
{
bool SameXY(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

bool SegmentsCross(const vector4& p0, const vector4& p1, const vector4& q0, const vector4& q1, vector4& at)
{
    const float rx = p1.x - p0.x;
    const float ry = p1.y - p0.y;
    const float sx = q1.x - q0.x;
    const float sy = q1.y - q0.y;
    const float denominator = rx * sy - ry * sx;
    if (denominator == 0.0f)
        return false;
    const float qpx = q0.x - p0.x;
    const float qpy = q0.y - p0.y;
    // For p (0,0)-(2,0) and q (1,-1)-(1,1) the denominator is 4 and t = u = 0.5, giving (1, 0).
    const float t = (qpx * sy - qpy * sx) / denominator;
    const float u = (qpx * ry - qpy * rx) / denominator;
    // Written so that a NaN parameter fails the test.
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
        return false;
    const vector4 crossing{p0.x + rx * t, p0.y + ry * t, 0.0f, 0.0f};
    // Tests the rounded point, so a t just off 0 can be refused too.
    if (SameXY(crossing, p0) || SameXY(crossing, p1) || SameXY(crossing, q0) || SameXY(crossing, q1))
        return false;
    at = crossing;
    return true;
}
