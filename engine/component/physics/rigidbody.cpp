/*
 * Copies a body, takes its mass and motion away, and inverts masses without ever yielding infinity
 * or NaN.
 */
#include "engine/component/physics/rigidbody.h"

#include <cmath>

std::shared_ptr<component> rigidBody::Clone() const
{
    return std::make_shared<rigidBody>(*this);
}

float InverseOrZero(float value)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0.0f))
        return 0.0f;
    // A value of 1e-39 is positive, but its inverse overflows float, so it gives 0.
    const float inverse = 1.0f / value;
    return std::isfinite(inverse) ? inverse : 0.0f;
}

void rigidBody::MakeImmovable()
{
    inertia = 0.0f;
    inverseInertia = 0.0f;
    mass = 0.0f;
    inverseMass = 0.0f;
    angularVelocity = 0.0f;
    density = 0.0f;
}
