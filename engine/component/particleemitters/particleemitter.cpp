#include "engine/component/particleemitters/particleemitter.h"

#include "engine/component/particleemitters/travelangle.h"
#include "math/random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

void SwapRenderInstances(renderInstance& a, renderInstance& b)
{
    transform& x = a.transform;
    transform& y = b.transform;
    std::swap(x.position, y.position);
    std::swap(x.rotation, y.rotation);
    std::swap(x.scale, y.scale);
    std::swap(x.dirty, y.dirty);
    std::swap(x.world, y.world);
    std::swap(x.orientation, y.orientation);
    std::swap(x.coordSystem, y.coordSystem);
    std::swap(a.color, b.color);
}

void SwapParticleStates(particleState& a, particleState& b)
{
    std::swap(a, b);
}

float SpawnPeriodFor(int32_t particlesPerSecond)
{
    // A negative rate would give a negative period and spawn into every dead slot.
    if (particlesPerSecond <= 0)
        return std::numeric_limits<float>::infinity();
    return 1.0f / static_cast<float>(particlesPerSecond);
}

particleEmitter::particleEmitter(const emitterSettings& s)
    : active(s.isStartOnTrigger ? 0.0f : 1.0f), settings(s), spawnPeriod(SpawnPeriodFor(s.particlesPerSecond))
{
}

uint32_t particleEmitter::PoolLimit() const
{
    return settings.numberOfParticles > 0 ? static_cast<uint32_t>(settings.numberOfParticles) : 0u;
}

void particleEmitter::Restart()
{
    elapsed = 0.0f;
    spawnAccumulator = 0.0f;
    dutyTimer = 0.0f;
    offPhase = false;
    active = 1.0f;
}

void particleEmitter::Stop()
{
    active = 0.0f;
}

void particleEmitter::SwapSlots(uint32_t i, uint32_t j)
{
    SwapRenderInstances(instances[states[i].instanceIndex], instances[states[j].instanceIndex]);
    std::swap(states[i].instanceIndex, states[j].instanceIndex);
    SwapParticleStates(states[i], states[j]);
}

namespace
{
// What an update does alike to every live particle, worked out once: the products and
// differences below are the very roundings the per-particle expressions made, so taking
// them out of the loop changes no float.
struct motionStep
{
    float dt;
    float halfDtAccelX; // half the acceleration, by design of the effects tuned with it
    float halfDtAccelY;
    vector4 colorChange; // final minus initial colour
    vector4 initialColor;

    motionStep(float dt_, const vector4& accel, const emitterSettings& S)
        : dt(dt_), halfDtAccelX(0.5f * dt_ * accel.x), halfDtAccelY(0.5f * dt_ * accel.y),
          colorChange(S.finalColor - S.intialColor), initialColor(S.intialColor)
    {
    }
};

// Colours, scales, accelerates and moves one live particle; its turn comes after.
inline void Move(particleState& s, renderInstance& d, const motionStep& m)
{
    transform& place = d.transform;
    // A particle without a positive lifetime keeps its spawn colour and scale rather
    // than 0 / 0.
    const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 0.0f;
    d.color = m.colorChange * t + m.initialColor;
    place.scale.x = (s.endScale - s.startScale) * t + s.startScale;
    place.scale.y = (s.endScale - s.startScale) * t + s.startScale;

    s.velocity.x += m.halfDtAccelX + s.velocityIncrement.x;
    s.velocity.y += m.halfDtAccelY + s.velocityIncrement.y;

    s.previousPosition = place.position;
    place.position = place.position + s.velocity * m.dt;
    place.dirty = true;

    s.velocityIncrement = {0, 0, 0, 0};
}
} // namespace

bool particleEmitter::AgeSpawnOrRetire(uint32_t slot, float dt, const transform& T)
{
    particleState& s = states[slot];
    if (s.alive)
    {
        s.age += dt;
        // Nothing spawns into a live slot, so for a particle that lives on this is all.
        if (!(s.age > s.lifetime)) [[likely]]
            return true;
    }
    return SpawnOrRetire(slot, T);
}

bool particleEmitter::SpawnOrRetire(uint32_t slot, const transform& T)
{
    if (spawnAccumulator > spawnPeriod && active != 0.0f && !offPhase &&
        static_cast<uint32_t>(liveCount) < PoolLimit() && !states[slot].alive)
    {
        SpawnParticle(states[slot], T);
        states[slot].alive = true;
        SwapSlots(slot, static_cast<uint32_t>(liveCount));
        spawnAccumulator -= spawnPeriod;
        ++liveCount;
    }

    // From here on the state is whatever record the exchange left in this slot.
    if (states[slot].alive && states[slot].age > states[slot].lifetime)
    {
        states[slot].age = 0.0f;
        states[slot].alive = false;
        SwapSlots(slot, static_cast<uint32_t>(liveCount - 1));
        --liveCount;
    }
    return states[slot].alive;
}

void particleEmitter::Update(float dt, const transform& T)
{
    const motionStep step(dt, force + settings.constantAcceleration, settings);
    // Gathers also while stopped, off or full: the first spawning update afterwards
    // fills every dead slot the pass reaches while the accumulator lasts.
    spawnAccumulator += dt;

    if (states.size() < PoolLimit())
    {
        particleState fresh;
        fresh.instanceIndex = static_cast<uint32_t>(states.size());
        instances.emplace_back();
        states.push_back(fresh);
    }

    // By position: a record moved into a slot already passed is not updated twice. The
    // slots go by in groups whose travel angles are computed together once the group has
    // moved. That is the same as turning each at once: a particle that has moved stays in
    // its slot for the rest of the pass (a spawn exchanges the first dead slot, a
    // retirement the slot being passed and the last live one, so no exchange reaches a
    // slot whose particle has moved), and nothing before the turn reads a rotation.
    using travelangle::lanes;
    const size_t slots = states.size();
    for (size_t first = 0; first < slots; first += lanes)
    {
        const size_t count = std::min<size_t>(lanes, slots - first);
        bool moved[lanes] = {};
        for (size_t lane = 0; lane < count; ++lane)
        {
            const auto slot = static_cast<uint32_t>(first + lane);
            moved[lane] = AgeSpawnOrRetire(slot, dt, T);
            if (moved[lane])
                Move(states[slot], instances[slot], step);
        }
        // The velocities are read back from the records rather than gathered lane by lane
        // into the vectors as they are made: a vector read from four separate float writes
        // waits for them to reach the cache, and with them for everything before.
        const auto velocity = [&](size_t lane) { return states[std::min(first + lane, slots - 1)].velocity; };
        const vector4 v0 = velocity(0), v1 = velocity(1), v2 = velocity(2), v3 = velocity(3);
        const travelangle::floats travel = travelangle::Atan2(travelangle::floats{v0.y, v1.y, v2.y, v3.y},
                                                              travelangle::floats{v0.x, v1.x, v2.x, v3.x});
        for (size_t lane = 0; lane < count; ++lane)
        {
            if (!moved[lane])
                continue;
            const particleState& s = states[first + lane];
            float& rotation = instances[first + lane].transform.rotation;
            rotation = s.rotationalVelocity == 0.0f ? travel[lane] : rotation + dt * s.rotationalVelocity;
        }
    }

    elapsed += dt;
    if (elapsed > settings.totalLifetime)
    {
        elapsed = 0.0f;
        if (settings.totalLifetime != 0.0f)
            active = 0.0f;
    }

    if (active != 0.0f)
    {
        dutyTimer += dt;
        if (!offPhase && dutyTimer >= settings.particleOnTime)
        {
            offPhase = true;
            dutyTimer = 0.0f;
        }
        else if (offPhase && dutyTimer >= settings.particleOffTime)
        {
            offPhase = false;
            dutyTimer = 0.0f;
        }
    }

    force = {0, 0, 0, 0};
}

void particleEmitter::SpawnParticle(particleState& state, const transform& T)
{
    const emitterSettings& S = settings;
    renderInstance& d = instances[state.instanceIndex];
    transform& place = d.transform;

    const float px = RandomSpread(S.randomPosition.x);
    const float py = RandomSpread(S.randomPosition.y);
    const float pz = RandomSpread(S.randomPosition.z);
    place.position = {px + T.position.x + S.offset.x, py + T.position.y + S.offset.y,
                      pz + T.position.z + S.offset.z, T.position.w + S.offset.w};
    place.rotation = T.rotation;
    d.color = S.intialColor;

    const float a = RandomSpread(S.randomAngle);

    const float f = S.randomScaleFactor;
    const float u = RandomFraction();
    state.startScale = u * (2.0f * f) - f + S.initialScale;
    const float u2 = RandomFraction();
    state.endScale = u2 * (2.0f * f) - f + S.finalScale;
    place.scale = {state.startScale, state.startScale, state.startScale, 1.0f};
    place.dirty = true;

    state.lifetime =
        S.totalParticleLifetime + (S.randomLifetime != 0.0f ? RandomFraction() * S.randomLifetime : 0.0f);

    state.velocity.x = std::cos(a + S.initialAngle) * S.initialVelocity;
    state.velocity.y = std::sin(a + S.initialAngle) * S.initialVelocity;
    state.rotationalVelocity = S.rotationalVelocity;
}
