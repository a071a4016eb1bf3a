/*
 * Divides a vector by its four-component length, skipping a length that is zero or NaN.
 */
#include "math/vector4.h"

#include <cmath>

void vector4::Normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length > 0.0f)
    {
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
        w *= inverse;
    }
}
