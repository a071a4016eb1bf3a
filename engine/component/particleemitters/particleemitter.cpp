/*
 * Runs the life of an emitter's particles, from slot to spawn to retirement. Update gathers spawn
 * time, adds at most one slot, then hands the pool to UpdateSlots, which comes back to
 * SpawnOrRetire for each slot that is dead or has outlived its lifetime. Spawning and retiring
 * both go through SwapSlots, which keeps the live particles in slots 0 to liveCount - 1. The
 * clocks run after the slots, so changes to the active state or the phase take effect in the next
 * update.
 */
#include "engine/component/particleemitters/particleemitter.h"

#include "math/random.h"

#include <cmath>
#include <limits>
#include <utility>

// Goes member by member, so a member added to the transform or the draw record must be added here
// too, or it stays behind when its particle changes slot.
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

// The spawn period is worked out only here; code that changes particlesPerSecond later must set
// spawnPeriod again through SpawnPeriodFor.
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
    // Drops the time gathered while stopped, which would otherwise be released as a burst of
    // spawns.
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
    // The draw records go first, while the indices still point at them. For slots 2 and 5, the
    // next line makes the indices 5 and 2, and exchanging the whole states brings them back to 2
    // and 5.
    SwapRenderInstances(instances[states[i].instanceIndex], instances[states[j].instanceIndex]);
    std::swap(states[i].instanceIndex, states[j].instanceIndex);
    SwapParticleStates(states[i], states[j]);
}

bool particleEmitter::SpawnOrRetire(uint32_t slot, const transform& T)
{
    // One spawn per visited slot: with a period of 0.1, a gathered 0.35 fills three slots and
    // leaves 0.05.
    if (spawnAccumulator > spawnPeriod && active != 0.0f && !offPhase &&
        static_cast<uint32_t>(liveCount) < PoolLimit() && !states[slot].alive)
    {
        SpawnParticle(states[slot], T);
        states[slot].alive = true;
        // Matters when the last live particle, say in slot 4, has just retired: the spawn made in
        // slot 5 moves down to slot 4.
        SwapSlots(slot, static_cast<uint32_t>(liveCount));
        spawnAccumulator -= spawnPeriod;
        ++liveCount;
    }

    // From here on the state is whatever record the exchange left in this slot.
    if (states[slot].alive && states[slot].age > states[slot].lifetime)
    {
        // SpawnParticle does not set the age, so the slot's next life relies on this 0.
        states[slot].age = 0.0f;
        states[slot].alive = false;
        SwapSlots(slot, static_cast<uint32_t>(liveCount - 1));
        --liveCount;
    }
    return states[slot].alive;
}

void particleEmitter::Update(float dt, const transform& T)
{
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

    UpdateSlots(dt, force + settings.constantAcceleration, T);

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
    // Maps the draw to initialScale plus or minus f: a draw of 0.75 with f 0.2 and scale 1 gives
    // 1.1.
    state.startScale = u * (2.0f * f) - f + S.initialScale;
    const float u2 = RandomFraction();
    state.endScale = u2 * (2.0f * f) - f + S.finalScale;
    place.scale = {state.startScale, state.startScale, state.startScale, 1.0f};
    place.dirty = true;

    state.lifetime =
        S.totalParticleLifetime + (S.randomLifetime != 0.0f ? RandomFraction() * S.randomLifetime : 0.0f);

    // The entity's rotation does not turn the launch direction; angle 0 launches along +x.
    state.velocity.x = std::cos(a + S.initialAngle) * S.initialVelocity;
    state.velocity.y = std::sin(a + S.initialAngle) * S.initialVelocity;
    state.rotationalVelocity = S.rotationalVelocity;
}
