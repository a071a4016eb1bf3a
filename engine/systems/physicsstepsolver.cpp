// The physics step's contact solver and magnet force (the members that manifold and
// magnetPair declare for it).
#include "engine/systems/physicsstepsolver.h"
#include "engine/component/physics/magnetpair.h"
#include "engine/component/physics/rigidbody.h"
#include "math/placement.h"
#include "math/polygonshape.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The square root of a friction product. Frictions are kept at 0 or above when read; one
// set below 0 at run time counts as 0 instead of turning the step into NaN.
float MixFriction(float product)
{
    return std::sqrt(std::max(product, 0.0f));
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
using f4 = solverLanes::f4;
using i4 = solverLanes::i4;

inline f4 Splat(float v)
{
    f4 all;
    for (size_t k = 0; k < cMaxSolverGroup; ++k)
        all[k] = v;
    return all;
}

// mask ? yes : no, lane by lane (a mask lane is all ones or all zeros).
inline f4 Select(i4 mask, f4 yes, f4 no)
{
    return reinterpret_cast<f4>((mask & reinterpret_cast<i4>(yes)) | (~mask & reinterpret_cast<i4>(no)));
}

inline f4 Abs(f4 v)
{
    return reinterpret_cast<f4>(reinterpret_cast<i4>(v) & (reinterpret_cast<i4>(Splat(0.0f)) | 0x7fffffff));
}

// Correctly rounded in every lane, as std::sqrt is.
inline f4 Sqrt(f4 v)
{
    f4 root;
#if defined(__SSE2__)
    static_assert(sizeof(f4) % sizeof(__m128) == 0);
    for (size_t k = 0; k < sizeof(f4) / sizeof(__m128); ++k)
    {
        __m128 part;
        std::memcpy(&part, reinterpret_cast<const char*>(&v) + k * sizeof part, sizeof part);
        part = _mm_sqrt_ps(part);
        std::memcpy(reinterpret_cast<char*>(&root) + k * sizeof part, &part, sizeof part);
    }
#else
    for (size_t k = 0; k < cMaxSolverGroup; ++k)
        root[k] = std::sqrt(v[k]);
#endif
    return root;
}

inline int32_t Flag(bool b)
{
    return b ? -1 : 0;
}

// What one contact of a pass changes in its two bodies, worked out from their motion at
// the start of the pass.
struct contactChanges
{
    f4 aNormalX, aNormalY, aNormalSpin, bNormalX, bNormalY, bNormalSpin;
    f4 aFrictionX, aFrictionY, aFrictionSpin, bFrictionX, bFrictionY, bFrictionSpin;
    i4 resolved;
};

struct motion
{
    f4 ax, ay, az, aw, aSpin, bx, by, bz, bw, bSpin;
};

template <bool anyInexact>
inline void ComputeChanges(const solverLanes& s, const solverLanes::contact& c, const motion& v,
                           contactChanges& d)
{
    // From the two bodies' motion at the contact: a positive angular velocity turns the
    // rotation down.
    const f4 zero = Splat(0.0f);
    const f4 rvx = ((v.bx + -v.bSpin * c.rBy) - v.ax) - -v.aSpin * c.rAy;
    const f4 rvy = ((v.by + v.bSpin * c.rBx) - v.ay) - v.aSpin * c.rAx;
    const f4 rvz = ((v.bz + zero) - v.az) - zero;
    const f4 rvw = ((v.bw + zero) - v.aw) - zero;
    const f4 vn = rvx * s.nx + rvy * s.ny;
    // A separating contact ends this record's pass (and NaN does not separate).
    d.resolved = c.present & ~(vn > zero);

    const f4 perDen = s.bounce * vn / c.den;
    // Dividing by 1 or 2 is multiplying by 1 or 0.5; other counts divide.
    const f4 j = anyInexact ? Select(s.countIsExact, perDen * s.countFactor, perDen / s.contactCount)
                            : perDen * s.countFactor;
    // Impulses act in the plane only: a normal carries z from the bodies' depths, and
    // pushing along it would let a body drift in depth after the contact ends.
    const f4 ix = s.nx * j;
    const f4 iy = s.ny * j;

    // Friction along the sliding direction of the same relative velocity, the direction
    // scaled to unit length over all four components unless it is zero.
    f4 tx = rvx - s.nx * vn;
    f4 ty = rvy - s.ny * vn;
    const f4 tz = rvz - s.nz * vn;
    const f4 tw = rvw - s.nw * vn;
    const f4 length = Sqrt(tx * tx + ty * ty + tz * tz + tw * tw);
    const i4 unit = length > zero;
    const f4 inverse = Splat(1.0f) / length;
    tx = Select(unit, tx * inverse, tx);
    ty = Select(unit, ty * inverse, ty);
    const f4 tangentPerDen = (rvx * tx + rvy * ty) / c.den;
    const f4 jt = anyInexact
                      ? Select(s.countIsExact, tangentPerDen * s.countFactor, tangentPerDen / s.contactCount)
                      : tangentPerDen * s.countFactor;
    f4 fx = tx * jt;
    f4 fy = ty * jt;
    const i4 sliding = ~(s.staticFriction * j > Abs(j));
    fx = Select(sliding, fx * s.dynamicFactor, fx);
    fy = Select(sliding, fy * s.dynamicFactor, fy);

    d.aNormalX = s.inverseMassA * ix;
    d.aNormalY = s.inverseMassA * iy;
    d.aNormalSpin = s.inverseInertiaA * (c.rAx * -iy - c.rAy * -ix);
    d.bNormalX = s.inverseMassB * ix;
    d.bNormalY = s.inverseMassB * iy;
    d.bNormalSpin = s.inverseInertiaB * (c.rBx * iy - c.rBy * ix);
    d.aFrictionX = s.inverseMassA * fx;
    d.aFrictionY = s.inverseMassA * fy;
    d.aFrictionSpin = s.inverseInertiaA * (c.rAx * fy - c.rAy * fx);
    d.bFrictionX = s.inverseMassB * fx;
    d.bFrictionY = s.inverseMassB * fy;
    d.bFrictionSpin = s.inverseInertiaB * (c.rBx * -fy - c.rBy * -fx);
}

// One velocity component through the four changes of a resolved contact, in the order
// they are made: A's normal change, B's, A's friction change, B's. When A and B are one body, each
// change starts from the one before.
inline void ApplyChange(i4 same, i4 resolved, f4& a, f4& b, f4 aNormal, f4 bNormal, f4 aFriction,
                        f4 bFriction)
{
    const f4 a1 = a - aNormal;
    const f4 b1 = Select(same, a1, b) + bNormal;
    const f4 a2 = Select(same, b1, a1) + aFriction;
    const f4 b2 = Select(same, a2, b1) - bFriction;
    a = Select(resolved, Select(same, b2, a2), a);
    b = Select(resolved, b2, b);
}

inline void ApplyChanges(const solverLanes& s, const contactChanges& d, motion& v)
{
    ApplyChange(s.sameBody, d.resolved, v.ax, v.bx, d.aNormalX, d.bNormalX, d.aFrictionX, d.bFrictionX);
    ApplyChange(s.sameBody, d.resolved, v.ay, v.by, d.aNormalY, d.bNormalY, d.aFrictionY, d.bFrictionY);
    // A locked body does not turn: its changes are passed over.
    const i4 resolvedA = d.resolved & ~s.lockA;
    const i4 resolvedB = d.resolved & ~s.lockB;
    const f4 aSpin1 = Select(resolvedA, v.aSpin + d.aNormalSpin, v.aSpin);
    const f4 bStart = Select(s.sameBody, aSpin1, v.bSpin);
    const f4 bSpin1 = Select(resolvedB, bStart + d.bNormalSpin, bStart);
    const f4 aStart = Select(s.sameBody, bSpin1, aSpin1);
    const f4 aSpin2 = Select(resolvedA, aStart + d.aFrictionSpin, aStart);
    const f4 bStart2 = Select(s.sameBody, aSpin2, bSpin1);
    const f4 bSpin2 = Select(resolvedB, bStart2 + d.bFrictionSpin, bStart2);
    v.aSpin = Select(s.sameBody, bSpin2, aSpin2);
    v.bSpin = bSpin2;
}
} // namespace

void solverLanes::Fill(const solverManifold* records, size_t n)
{
    count = static_cast<uint32_t>(n < cMaxSolverGroup ? n : cMaxSolverGroup);
    anyInexact = false;
    anySameBody = false;
    for (size_t k = 0; k < cMaxSolverGroup; ++k)
    {
        const solverManifold& r = records[k < count ? k : 0];
        a[k] = r.a;
        b[k] = r.b;
        nx[k] = r.normal.x;
        ny[k] = r.normal.y;
        nz[k] = r.normal.z;
        nw[k] = r.normal.w;
        bounce[k] = -(1.0f + r.restitution);
        contactCount[k] = r.count;
        countFactor[k] = r.countFactor;
        staticFriction[k] = r.staticFriction;
        dynamicFactor[k] = r.dynamicFactor;
        countIsExact[k] = Flag(r.countIsExact);
        sameBody[k] = Flag(r.a == r.b);
        anyInexact = anyInexact || !r.countIsExact;
        anySameBody = anySameBody || r.a == r.b;
        lockA[k] = Flag(r.a->rotationalLock);
        lockB[k] = Flag(r.b->rotationalLock);
        inverseMassA[k] = r.a->inverseMass;
        inverseInertiaA[k] = r.a->inverseInertia;
        inverseMassB[k] = r.b->inverseMass;
        inverseInertiaB[k] = r.b->inverseInertia;
        for (uint32_t i = 0; i < 2; ++i)
        {
            const solverContact& c = r.contacts[i];
            contact& l = contacts[i];
            l.rAx[k] = c.rAx;
            l.rAy[k] = c.rAy;
            l.rBx[k] = c.rBx;
            l.rBy[k] = c.rBy;
            l.den[k] = c.den;
            l.present[k] = Flag(k < count && i < r.contactCount);
        }
    }
}

void solverLanes::Pass() const
{
    motion v;
    for (size_t k = 0; k < cMaxSolverGroup; ++k)
    {
        const rigidBody& ra = *a[k];
        const rigidBody& rb = *b[k];
        v.ax[k] = ra.velocity.x;
        v.ay[k] = ra.velocity.y;
        v.az[k] = ra.velocity.z;
        v.aw[k] = ra.velocity.w;
        v.aSpin[k] = ra.angularVelocity;
        v.bx[k] = rb.velocity.x;
        v.by[k] = rb.velocity.y;
        v.bz[k] = rb.velocity.z;
        v.bw[k] = rb.velocity.w;
        v.bSpin[k] = rb.angularVelocity;
    }
    // Every contact of a pass sees the motion as it was when the pass began; the second
    // is resolved only when the first was.
    contactChanges first, second;
    if (anyInexact)
    {
        ComputeChanges<true>(*this, contacts[0], v, first);
        ComputeChanges<true>(*this, contacts[1], v, second);
    }
    else
    {
        ComputeChanges<false>(*this, contacts[0], v, first);
        ComputeChanges<false>(*this, contacts[1], v, second);
    }
    second.resolved &= first.resolved;
    ApplyChanges(*this, first, v);
    ApplyChanges(*this, second, v);
    for (size_t k = 0; k < count; ++k)
    {
        rigidBody& ra = *a[k];
        rigidBody& rb = *b[k];
        ra.velocity.x = v.ax[k];
        ra.velocity.y = v.ay[k];
        ra.angularVelocity = v.aSpin[k];
        rb.velocity.x = v.bx[k];
        rb.velocity.y = v.by[k];
        rb.angularVelocity = v.bSpin[k];
    }
}

void SolverPass(const solverManifold& s)
{
    solverLanes lanes;
    lanes.Fill(&s, 1);
    lanes.Pass();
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
    lanes_.resize(groups.size());
    for (size_t g = 0; g < groups.size(); ++g)
        lanes_[g].Fill(ordered.data() + groups[g].first, groups[g].count);
}

void solverSchedule::Pass() const
{
    for (const solverLanes& l : lanes_)
        l.Pass();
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
