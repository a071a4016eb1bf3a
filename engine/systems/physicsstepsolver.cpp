// The physics step's contact solver and magnet force (the members that manifold and
// magnetPair declare for it).
#include "engine/systems/physicsstepsolver.h"
#include "engine/component/physics/magnetpair.h"
#include "engine/component/physics/rigidbody.h"
#include "math/placement.h"
#include "math/polygonshape.h"

#include <algorithm>
#include <cmath>

namespace
{
// The square root of a friction product. Frictions are kept at 0 or above when read; one
// set below 0 at run time counts as 0 instead of turning the step into NaN.
float MixFriction(float product)
{
    return std::sqrt(std::max(product, 0.0f));
}

// vector4::Normalize, written out so that the solver's innermost loop makes no call.
inline void NormalizeInPlace(vector4& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (length > 0.0f)
    {
        const float inverse = 1.0f / length;
        v.x *= inverse;
        v.y *= inverse;
        v.z *= inverse;
        v.w *= inverse;
    }
}
} // namespace

void manifold::Initialize(float /*dt*/)
{
    // Contacts never bounce: the bodies' restitution is stored but not used.
    restitution = 0.0f;
    staticFriction = MixFriction(bodyA->staticFriction * bodyB->staticFriction);
    dynamicFriction = MixFriction(bodyA->dynamicFriction * bodyB->dynamicFriction);
}

void PrepareSolver(const manifold& m, solverManifold& s)
{
    rigidBody& a = *m.bodyA;
    rigidBody& b = *m.bodyB;
    s.a = &a;
    s.b = &b;
    s.normal = m.normal;
    s.contactCount = m.contactCount < 2 ? m.contactCount : 2;
    s.count = static_cast<float>(m.contactCount);
    // Dividing by 1 or by 2 gives exactly what multiplying by 1 or by 0.5 gives.
    s.countFactor = m.contactCount == 2 ? 0.5f : 1.0f;
    s.countIsExact = m.contactCount == 1 || m.contactCount == 2;
    s.restitution = m.restitution;
    s.staticFriction = m.staticFriction;
    s.dynamicFactor =
        MixFriction(a.dynamicFriction * b.dynamicFriction + a.dynamicFriction * a.dynamicFriction);
    const vector4& positionA = m.transformA->position;
    const vector4& positionB = m.transformB->position;
    for (uint32_t i = 0; i < s.contactCount; ++i)
    {
        const vector4& p = m.contacts[i];
        solverContact& c = s.contacts[i];
        // From the contact to each body; a positive angular velocity turns the rotation down.
        c.rAx = positionA.x - p.x;
        c.rAy = positionA.y - p.y;
        c.rBx = positionB.x - p.x;
        c.rBy = positionB.y - p.y;
        c.armA = c.rAx * m.normal.y - c.rAy * m.normal.x;
        c.armB = c.rBx * m.normal.y - c.rBy * m.normal.x;
        // The locks keep the inertia terms: a locked body is not treated as unturnable.
        c.den = a.inverseMass + b.inverseMass + c.armA * c.armA * a.inverseInertia +
                c.armB * c.armB * b.inverseInertia;
    }
}

void SolverPass(const solverManifold& s)
{
    rigidBody& a = *s.a;
    rigidBody& b = *s.b;
    const vector4& normal = s.normal;
    // Every contact of this pass sees the motion as it was when the pass began.
    const vector4 vA = a.velocity;
    const vector4 vB = b.velocity;
    const float wA = a.angularVelocity;
    const float wB = b.angularVelocity;

    for (uint32_t i = 0; i < s.contactCount; ++i)
    {
        const solverContact& c = s.contacts[i];
        const vector4 spinB{-wB * c.rBy, wB * c.rBx, 0.0f, 0.0f};
        const vector4 spinA{-wA * c.rAy, wA * c.rAx, 0.0f, 0.0f};
        const vector4 rv = vB + spinB - vA - spinA;
        const float vn = Dot2(rv, normal);
        if (vn > 0.0f)
            return; // separating: the rest of this manifold's pass is skipped

        const float perDen = -(1.0f + s.restitution) * vn / c.den;
        const float j = s.countIsExact ? perDen * s.countFactor : perDen / s.count;
        const vector4 impulse = normal * j;

        // Impulses act in the plane only: a normal carries z from the bodies' depths, and
        // pushing along it would let a body drift in depth after the contact ends.
        a.velocity.x -= a.inverseMass * impulse.x;
        a.velocity.y -= a.inverseMass * impulse.y;
        if (!a.rotationalLock)
            a.angularVelocity += a.inverseInertia * (c.rAx * -impulse.y - c.rAy * -impulse.x);
        b.velocity.x += b.inverseMass * impulse.x;
        b.velocity.y += b.inverseMass * impulse.y;
        if (!b.rotationalLock)
            b.angularVelocity += b.inverseInertia * (c.rBx * impulse.y - c.rBy * impulse.x);

        // Friction along the sliding direction of the same relative velocity.
        vector4 tangent = rv - normal * vn;
        NormalizeInPlace(tangent);
        const float tangentPerDen = Dot2(rv, tangent) / c.den;
        const float jt = s.countIsExact ? tangentPerDen * s.countFactor : tangentPerDen / s.count;
        vector4 frictionImpulse = tangent * jt;
        if (!(s.staticFriction * j > std::fabs(j)))
            frictionImpulse = frictionImpulse * s.dynamicFactor;

        a.velocity.x += a.inverseMass * frictionImpulse.x;
        a.velocity.y += a.inverseMass * frictionImpulse.y;
        if (!a.rotationalLock)
            a.angularVelocity += a.inverseInertia * (c.rAx * frictionImpulse.y - c.rAy * frictionImpulse.x);
        b.velocity.x -= b.inverseMass * frictionImpulse.x;
        b.velocity.y -= b.inverseMass * frictionImpulse.y;
        if (!b.rotationalLock)
            b.angularVelocity += b.inverseInertia * (c.rBx * -frictionImpulse.y - c.rBy * -frictionImpulse.x);
    }
}

void manifold::ApplyImpulse()
{
    solverManifold s;
    PrepareSolver(*this, s);
    SolverPass(s);
}

void magnetPair::ApplyForce()
{
    vector4 direction = movingTransform->position - point;
    direction.Normalize();
    float f = (surfaceBody->magneticStrength * movingBody->magneticStrength) / (distanceSquared * 12.566371f);
    // Zero strengths at zero distance give 0 / 0; that counts as the weakest force.
    if (std::isnan(f))
        f = 5.0f;
    f = std::min(f, 45.0f);
    f = std::max(f, 5.0f);
    const vector4 push = direction * (0.9f * f);

    rigidBody& s = *surfaceBody;
    rigidBody& m = *movingBody;
    if (s.magneticPole == m.magneticPole)
    {
        // Equal poles repel.
        s.force.x -= push.x;
        s.force.y -= push.y;
        m.force.x += push.x;
        m.force.y += push.y;
    }
    else
    {
        s.force.x += push.x;
        s.force.y += push.y;
        m.force.x -= push.x;
        m.force.y -= push.y;
    }
}
