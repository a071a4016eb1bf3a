#pragma once
// One particle emitter: a pool of particle slots, each a draw record (renderInstance) and
// a simulation record (particleState), with the live particles packed at the front of
// both pools, plus the emitter's settings and its own clocks. The particle system steps
// it; the particle render list draws the first liveCount instances.
#include "engine/component/particleemitters/emittersettings.h"
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <cstdint>
#include <vector>

class collider;

// The simulation record of one slot.
struct particleState
{
    bool alive = false;
    uint32_t instanceIndex = 0; // always equals the slot
    float lifetime = 0.0f;      // seconds
    float age = 0.0f;           // seconds since the spawn; 0 again once retired
    float rotationalVelocity = 0.0f;
    float startScale = 0.0f;
    float endScale = 0.0f;
    vector4 velocity{0, 0, 0, 0};          // world units per second
    vector4 previousPosition{0, 0, 0, 0};  // the draw record's position before the last move
    vector4 velocityIncrement{0, 0, 0, 0}; // added (x, y) at the next update, then cleared
};

// Exchange two draw records, or two simulation records, member by member.
void SwapRenderInstances(renderInstance& a, renderInstance& b);
void SwapParticleStates(particleState& a, particleState& b);

class particleEmitter
{
public:
    vector4 force{0, 0, 0, 0}; // extra acceleration for the next update only
    float elapsed = 0.0f;      // since the start or the last restart
    float active = 1.0f;       // 0 once stopped; only tested against 0
    std::vector<renderInstance> instances;
    std::vector<particleState> states; // as long as instances
    int32_t liveCount = 0;             // slots 0 .. liveCount - 1 are live
    emitterSettings settings;
    float spawnPeriod = 0.1f;      // seconds between spawns
    float spawnAccumulator = 0.0f; // gathered towards the next spawn
    float dutyTimer = 0.0f;        // time in the current phase of the on/off cycle
    bool offPhase = false;

    // Started (or stopped, with isStartOnTrigger), with empty pools and a spawn period of
    // 1 / particlesPerSecond; a rate of 0 or less gives +infinity, so nothing spawns.
    explicit particleEmitter(const emitterSettings& s = {});

    // Clears the clocks and the cycle and starts emitting; live particles live on.
    void Restart();
    // No more spawning; live particles finish their lives.
    void Stop();

    // One step of dt seconds under the entity transform T: the pool grows by at most one
    // slot, every slot is updated by position, then the lifetime and the on/off cycle run
    // and the one-update force is cleared.
    void Update(float dt, const transform& T);

    // Every slot of an update by position (particlemotion.cpp): its bookkeeping, then the
    // colour, scale, velocity under accel, position and turn of a live particle in it.
    void UpdateSlots(float dt, const vector4& accel, const transform& T);

    // One slot's bookkeeping in an update: ages it, spawns into it or retires it
    // (exchanging slots to keep the live ones packed); whether a live particle is left in
    // it to move.
    bool AgeSpawnOrRetire(uint32_t slot, float dt, const transform& T)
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
    // The part of it for a dead slot, or a live one that has just outlived its lifetime.
    bool SpawnOrRetire(uint32_t slot, const transform& T);

    // Fills the state's draw record and the state with a new particle. The random draws,
    // in order: position x, y, z (each only when its range is not 0), angle (only when its
    // range is not 0), the two scales (always), the lifetime (only when its range is not 0).
    void SpawnParticle(particleState& state, const transform& T);

    // Exchanges the draw records and states of two slots; every instanceIndex still
    // equals its slot afterwards.
    void SwapSlots(uint32_t i, uint32_t j);

    // Bounces the live particles that have just entered the polygon collider placed by
    // BT off the edge they came through, relative to the body's velocity, with one random
    // draw per bounce. Positions are not changed. Any other collider is left alone.
    void CollideWithPolygon(transform& BT, const collider& body);

    // numberOfParticles as a pool limit; a negative count allows no slot.
    uint32_t PoolLimit() const;
};

// The spawn period for a rate: 1 / rate, or +infinity for a rate of 0 or less.
float SpawnPeriodFor(int32_t particlesPerSecond);
