// The physics step's contact solver and magnet force (the members that manifold and
// magnetPair declare for it).
#include "engine/systems/physicsstepsolver.h"
#include "engine/component/physics/magnetpair.h"
#include "engine/component/physics/rigidbody.h"
#include "math/placement.h"
#include "math/polygonshape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

namespace
{
// What one pass changes in its two bodies, worked out from their motion at the start of
// the pass: per contact the normal then the friction change of A, then of B.
struct passChanges
{
    struct perContact
    {
        float aNormalX, aNormalY, aNormalSpin, bNormalX, bNormalY, bNormalSpin;
        float aFrictionX, aFrictionY, aFrictionSpin, bFrictionX, bFrictionY, bFrictionSpin;
    };
    uint32_t contacts = 0; // how many contacts the pass resolved before it ended
    perContact change[2];
};

// Every contact of a pass sees the motion as it was when the pass began, so all that a
// pass does follows from that motion and the record alone.
inline void ComputeChanges(const solverManifold& s, const vector4& vA, const vector4& vB, float wA, float wB,
                           passChanges& out)
{
    const rigidBody& a = *s.a;
    const rigidBody& b = *s.b;
    const vector4& normal = s.normal;
    out.contacts = 0;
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
        // Impulses act in the plane only: a normal carries z from the bodies' depths, and
        // pushing along it would let a body drift in depth after the contact ends.
        const vector4 impulse = normal * j;

        // Friction along the sliding direction of the same relative velocity.
        vector4 tangent = rv - normal * vn;
        NormalizeInPlace(tangent);
        const float tangentPerDen = Dot2(rv, tangent) / c.den;
        const float jt = s.countIsExact ? tangentPerDen * s.countFactor : tangentPerDen / s.count;
        vector4 friction = tangent * jt;
        if (!(s.staticFriction * j > std::fabs(j)))
            friction = friction * s.dynamicFactor;

        passChanges::perContact& d = out.change[i];
        d.aNormalX = a.inverseMass * impulse.x;
        d.aNormalY = a.inverseMass * impulse.y;
        d.aNormalSpin = a.inverseInertia * (c.rAx * -impulse.y - c.rAy * -impulse.x);
        d.bNormalX = b.inverseMass * impulse.x;
        d.bNormalY = b.inverseMass * impulse.y;
        d.bNormalSpin = b.inverseInertia * (c.rBx * impulse.y - c.rBy * impulse.x);
        d.aFrictionX = a.inverseMass * friction.x;
        d.aFrictionY = a.inverseMass * friction.y;
        d.aFrictionSpin = a.inverseInertia * (c.rAx * friction.y - c.rAy * friction.x);
        d.bFrictionX = b.inverseMass * friction.x;
        d.bFrictionY = b.inverseMass * friction.y;
        d.bFrictionSpin = b.inverseInertia * (c.rBx * -friction.y - c.rBy * -friction.x);
        out.contacts = i + 1;
    }
}

// The changes, in the order the contacts are resolved; a locked body does not turn.
inline void ApplyChanges(const solverManifold& s, const passChanges& changes)
{
    rigidBody& a = *s.a;
    rigidBody& b = *s.b;
    for (uint32_t i = 0; i < changes.contacts; ++i)
    {
        const passChanges::perContact& d = changes.change[i];
        a.velocity.x -= d.aNormalX;
        a.velocity.y -= d.aNormalY;
        if (!a.rotationalLock)
            a.angularVelocity += d.aNormalSpin;
        b.velocity.x += d.bNormalX;
        b.velocity.y += d.bNormalY;
        if (!b.rotationalLock)
            b.angularVelocity += d.bNormalSpin;
        a.velocity.x += d.aFrictionX;
        a.velocity.y += d.aFrictionY;
        if (!a.rotationalLock)
            a.angularVelocity += d.aFrictionSpin;
        b.velocity.x -= d.bFrictionX;
        b.velocity.y -= d.bFrictionY;
        if (!b.rotationalLock)
            b.angularVelocity += d.bFrictionSpin;
    }
}
} // namespace

void SolverPass(const solverManifold& s)
{
    passChanges changes;
    ComputeChanges(s, s.a->velocity, s.b->velocity, s.a->angularVelocity, s.b->angularVelocity, changes);
    ApplyChanges(s, changes);
}

void SolverPassGroup(const solverManifold* group, size_t count)
{
    // No body is in two of the group's manifolds, so each one's pass reads the motion it
    // would read after the others' passes: taking them side by side changes nothing.
    passChanges changes[cMaxSolverGroup];
    const size_t n = count < cMaxSolverGroup ? count : cMaxSolverGroup;
    for (size_t k = 0; k < n; ++k)
    {
        const solverManifold& s = group[k];
        ComputeChanges(s, s.a->velocity, s.b->velocity, s.a->angularVelocity, s.b->angularVelocity,
                       changes[k]);
    }
    for (size_t k = 0; k < n; ++k)
        ApplyChanges(group[k], changes[k]);
}

uint32_t& solverSchedule::WaveOf(const rigidBody* body)
{
    // Open addressing over a table at most half full.
    size_t slot = (reinterpret_cast<uintptr_t>(body) >> 4) * 0x9E3779B97F4A7C15ull & tableMask_;
    while (table_[slot].first && table_[slot].first != body)
        slot = (slot + 1) & tableMask_;
    table_[slot].first = body;
    return table_[slot].second;
}

void solverSchedule::Build(const std::vector<solverManifold>& records)
{
    const size_t count = records.size();
    size_t tableSize = 16;
    while (tableSize < 4 * count)
        tableSize *= 2;
    table_.assign(tableSize, {nullptr, 0});
    tableMask_ = tableSize - 1;

    wave_.resize(count);
    uint32_t lastWave = 0;
    for (size_t k = 0; k < count; ++k)
    {
        // The table is sized up front, so neither look-up moves the other's entry.
        uint32_t& waveA = WaveOf(records[k].a);
        uint32_t& waveB = WaveOf(records[k].b);
        const uint32_t wave = std::max(waveA, waveB) + 1;
        waveA = wave;
        waveB = wave;
        wave_[k] = wave;
        lastWave = std::max(lastWave, wave);
    }

    // Wave by wave, each wave's records in their own order.
    waveStart_.assign(lastWave + 2, 0);
    for (size_t k = 0; k < count; ++k)
        ++waveStart_[wave_[k] + 1];
    for (size_t w = 1; w < waveStart_.size(); ++w)
        waveStart_[w] += waveStart_[w - 1];
    ordered.resize(count);
    groups.clear();
    for (uint32_t w = 1; w <= lastWave; ++w)
        for (uint32_t first = waveStart_[w]; first < waveStart_[w + 1]; first += cMaxSolverGroup)
            groups.push_back({first, std::min<uint32_t>(cMaxSolverGroup, waveStart_[w + 1] - first)});
    for (size_t k = 0; k < count; ++k)
        ordered[waveStart_[wave_[k]]++] = records[k];
}

void solverSchedule::Pass() const
{
    for (const group& g : groups)
        SolverPassGroup(ordered.data() + g.first, g.count);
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
