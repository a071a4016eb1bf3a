#include "engine/component/particleemitters/particleemitter.h"
#include "engine/component/particleemitters/particleemitterbundle.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using animtest::ScopedRandom;

namespace
{
constexpr float pi = 3.14159265358979f;

transform At(vector4 position, float rotation = 0.0f)
{
    transform t;
    t.position = position;
    t.rotation = rotation;
    return t;
}

// The live particles are packed at the front, every record pairs with its own state, and
// every live particle shows the colour and scale of its age.
void ExpectPoolInvariants(const particleEmitter& e, const std::string& when)
{
    ASSERT_EQ(e.states.size(), e.instances.size()) << when;
    ASSERT_LE(e.states.size(), e.PoolLimit()) << when;
    ASSERT_GE(e.liveCount, 0) << when;
    ASSERT_LE(static_cast<size_t>(e.liveCount), e.states.size()) << when;
    for (size_t k = 0; k < e.states.size(); ++k)
    {
        const particleState& s = e.states[k];
        ASSERT_EQ(s.instanceIndex, k) << when << " slot " << k;
        ASSERT_EQ(s.alive, k < static_cast<size_t>(e.liveCount)) << when << " slot " << k;
        if (!s.alive)
            continue;
        ASSERT_LE(s.age, s.lifetime) << when << " slot " << k;
        const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 0.0f;
        const renderInstance& d = e.instances[k];
        ASSERT_EQ(d.transform.scale.x, (s.endScale - s.startScale) * t + s.startScale)
            << when << " slot " << k;
        const emitterSettings& S = e.settings;
        ASSERT_EQ(d.color.w, (S.finalColor.w - S.intialColor.w) * t + S.intialColor.w)
            << when << " slot " << k;
    }
}

emitterSettings Defaults()
{
    return emitterSettings{};
}
} // namespace

TEST(ParticleSimulation, QuarterSecondStepsFromTheDefaults)
{
    ScopedRandom fresh;
    particleEmitter e(Defaults());
    const transform T = At({0, 0, 0, 0});
    struct step
    {
        size_t slots;
        int32_t live;
        float accumulator;
        bool offPhase;
        uint64_t draws; // two per spawn: the scales
    };
    const step steps[] = {
        {1, 1, 0.15f, true, 2}, // slot 0 added and spawned into; the phase flips off
        {2, 1, 0.4f, false, 2}, // off: nothing spawns; the phase flips on
        {3, 3, 0.45f, true, 6}, // slots 1 and 2 spawn while the accumulator lasts
    };
    int n = 0;
    for (const step& s : steps)
    {
        e.Update(0.25f, T);
        ++n;
        EXPECT_EQ(e.states.size(), s.slots) << "update " << n;
        EXPECT_EQ(e.liveCount, s.live) << "update " << n;
        EXPECT_NEAR(e.spawnAccumulator, s.accumulator, 1e-6f) << "update " << n;
        EXPECT_EQ(e.offPhase, s.offPhase) << "update " << n;
        EXPECT_EQ(RandomDrawCount(), s.draws) << "update " << n;
        ExpectPoolInvariants(e, "update " + std::to_string(n));
    }
    EXPECT_FLOAT_EQ(e.elapsed, 0.75f);
}

// Random step sequences over varied settings, with restarts, stops and one-update forces
// thrown in: the pools stay packed and paired after every update.
TEST(ParticleSimulation, PoolsStayPackedOverRandomStepSequences)
{
    ScopedRandom fresh;
    std::mt19937 pick(20240611);
    std::uniform_real_distribution<float> dtOf(0.0f, 0.3f);
    for (int run = 0; run < 60; ++run)
    {
        emitterSettings s;
        s.numberOfParticles = static_cast<int32_t>(pick() % 12);
        s.particlesPerSecond = static_cast<int32_t>(pick() % 80) - 5;
        s.totalParticleLifetime = static_cast<float>(pick() % 5) * 0.2f;
        s.randomLifetime = (pick() % 2) ? 0.7f : 0.0f;
        s.totalLifetime = static_cast<float>(pick() % 4);
        s.particleOnTime = static_cast<float>(pick() % 3) * 0.1f;
        s.particleOffTime = static_cast<float>(pick() % 3) * 0.1f;
        s.randomScaleFactor = 0.2f;
        s.finalColor = {0, 0, 0, 0};
        s.isStartOnTrigger = pick() % 4 == 0;
        particleEmitter e(s);
        const transform T = At({1, 2, 3, 0}, 0.5f);
        for (int step = 0; step < 200; ++step)
        {
            switch (pick() % 40)
            {
            case 0:
                e.Restart();
                break;
            case 1:
                e.Stop();
                break;
            case 2:
                e.force = {1, -1, 0, 0};
                break;
            case 3:
                // The editor lowers the pool limit below the pool's size.
                e.settings.numberOfParticles = static_cast<int32_t>(e.states.size() / 2);
                break;
            default:
                break;
            }
            e.Update(dtOf(pick), T);
            const std::string when = "run " + std::to_string(run) + " step " + std::to_string(step);
            if (e.settings.numberOfParticles >= static_cast<int32_t>(e.states.size()))
                ExpectPoolInvariants(e, when);
            else
            {
                // Slots above a lowered limit stay, but nothing spawns past it.
                for (size_t k = 0; k < e.states.size(); ++k)
                {
                    ASSERT_EQ(e.states[k].instanceIndex, k) << when;
                    ASSERT_EQ(e.states[k].alive, k < static_cast<size_t>(e.liveCount)) << when;
                }
            }
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(ParticleSimulation, SpawnDrawsInTheirOrder)
{
    ScopedRandom fresh;
    emitterSettings s;
    s.randomPosition = {1.0f, 2.0f, 4.0f, 0.0f};
    s.offset = {10, 20, 30, 40};
    s.randomAngle = 0.5f;
    s.randomScaleFactor = 0.25f;
    s.initialScale = 2.0f;
    s.finalScale = 3.0f;
    s.randomLifetime = 1.0f;
    s.totalParticleLifetime = 2.0f;
    s.initialAngle = 1.0f;
    s.initialVelocity = 2.0f;
    s.rotationalVelocity = 0.75f;
    s.intialColor = {0.1f, 0.2f, 0.3f, 0.4f};
    particleEmitter e(s);
    e.instances.emplace_back();
    e.states.push_back({});
    const transform T = At({1, 1, 1, 1}, 0.3f);

    // px, py, pz, angle, start scale, end scale, lifetime.
    ScriptRandom({0, 16384, 32767, 8192, 0, 24576, 16384});
    e.SpawnParticle(e.states[0], T);
    EXPECT_EQ(RandomDrawCount(), 7u);

    const particleState& p = e.states[0];
    const transform& d = e.instances[0].transform;
    EXPECT_FLOAT_EQ(d.position.x, -1.0f + 1 + 10);
    EXPECT_FLOAT_EQ(d.position.y, 0.0f + 1 + 20);
    EXPECT_FLOAT_EQ(d.position.z, 4.0f * (1 - 1.0f / 16384) + 1 + 30);
    EXPECT_FLOAT_EQ(d.position.w, 41.0f);
    EXPECT_FLOAT_EQ(d.rotation, 0.3f);
    EXPECT_EQ(e.instances[0].color.y, 0.2f);
    EXPECT_FLOAT_EQ(p.startScale, -0.25f + 2.0f);
    EXPECT_FLOAT_EQ(p.endScale, 0.125f + 3.0f);
    EXPECT_FLOAT_EQ(d.scale.x, 1.75f);
    EXPECT_FLOAT_EQ(d.scale.z, 1.75f);
    EXPECT_EQ(d.scale.w, 1.0f);
    EXPECT_FLOAT_EQ(p.lifetime, 2.5f);
    const float angle = -0.25f + 1.0f;
    EXPECT_FLOAT_EQ(p.velocity.x, std::cos(angle) * 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, std::sin(angle) * 2.0f);
    EXPECT_EQ(p.rotationalVelocity, 0.75f);
    EXPECT_TRUE(d.dirty);
}

TEST(ParticleSimulation, DrawsPerSpawn)
{
    struct row
    {
        const char* what;
        vector4 randomPosition;
        float randomAngle;
        float randomScaleFactor;
        float randomLifetime;
        uint64_t draws;
    };
    const row rows[] = {
        {"no ranges: the scales only", {0, 0, 0, 0}, 0, 0, 0, 2},
        {"a scale range draws the same", {0, 0, 0, 0}, 0, 0.5f, 0, 2},
        {"x and z of the position", {1, 0, 1, 0}, 0, 0, 0, 4},
        {"w is no range", {0, 0, 0, 3}, 0, 0, 0, 2},
        {"an angle range", {0, 0, 0, 0}, 0.1f, 0, 0, 3},
        {"a lifetime range", {0, 0, 0, 0}, 0, 0, 0.2f, 3},
        {"everything", {1, 1, 1, 1}, 1, 1, 1, 7},
    };
    for (const row& r : rows)
    {
        ScopedRandom fresh;
        emitterSettings s;
        s.randomPosition = r.randomPosition;
        s.randomAngle = r.randomAngle;
        s.randomScaleFactor = r.randomScaleFactor;
        s.randomLifetime = r.randomLifetime;
        s.particlesPerSecond = 1000; // one spawn per slot per update
        s.numberOfParticles = 1;
        particleEmitter e(s);
        e.Update(0.01f, At({0, 0, 0, 0}));
        ASSERT_EQ(e.liveCount, 1) << r.what;
        EXPECT_EQ(RandomDrawCount(), r.draws) << r.what;
    }
}

TEST(ParticleSimulation, MotionUnderAccelerationAndTurning)
{
    ScopedRandom fresh;
    emitterSettings s;
    s.constantAcceleration = {0, -2, 0, 0};
    s.initialVelocity = 0.0f;
    s.numberOfParticles = 1;
    s.particlesPerSecond = 1000;
    s.totalParticleLifetime = 100.0f;
    particleEmitter e(s);
    const transform T = At({0, 0, 0, 0});
    e.Update(0.01f, T);
    ASSERT_EQ(e.liveCount, 1);

    // A particle at rest, then one update of half a second.
    e.states[0].velocity = {0, 0, 0, 0};
    e.instances[0].transform.position = {3, 4, 0, 0};
    e.instances[0].transform.dirty = false;
    e.Update(0.5f, T);
    EXPECT_FLOAT_EQ(e.states[0].velocity.y, -0.5f) << "half the acceleration per step";
    EXPECT_FLOAT_EQ(e.instances[0].transform.position.y, 3.75f);
    EXPECT_FLOAT_EQ(e.states[0].previousPosition.y, 4.0f);
    EXPECT_FLOAT_EQ(e.instances[0].transform.rotation, -pi / 2) << "turned along its travel";
    EXPECT_TRUE(e.instances[0].transform.dirty);

    // A force counts for one update only; a velocity increment once.
    e.force = {4, 0, 0, 0};
    e.states[0].velocityIncrement = {1, 0, 7, 7};
    e.Update(0.5f, T);
    EXPECT_FLOAT_EQ(e.states[0].velocity.x, 0.5f * 0.5f * 4 + 1);
    EXPECT_EQ(e.states[0].velocity.z, 0.0f) << "the increment's z is not used";
    EXPECT_EQ(e.force.x, 0.0f);
    EXPECT_EQ(e.states[0].velocityIncrement.x, 0.0f);
    e.Update(0.5f, T);
    EXPECT_FLOAT_EQ(e.states[0].velocity.x, 2.0f) << "no force, no increment";
}

TEST(ParticleSimulation, RotationFollowsTravelOrSpins)
{
    struct row
    {
        const char* what;
        float initialAngle;
        float rotationalVelocity;
        float rotation; // after the spawning update of 0.1 s
    };
    const row rows[] = {
        {"straight up faces up", pi / 2, 0.0f, pi / 2},
        {"up and to the left", 2.5f, 0.0f, 2.5f},
        {"a spin adds to the entity's rotation", pi / 2, 2.0f, 0.25f + 0.1f * 2.0f},
    };
    for (const row& r : rows)
    {
        ScopedRandom fresh;
        emitterSettings s;
        s.initialAngle = r.initialAngle;
        s.rotationalVelocity = r.rotationalVelocity;
        s.particlesPerSecond = 1000;
        s.numberOfParticles = 1;
        particleEmitter e(s);
        e.Update(0.1f, At({0, 0, 0, 0}, 0.25f));
        ASSERT_EQ(e.liveCount, 1) << r.what;
        EXPECT_NEAR(e.instances[0].transform.rotation, r.rotation, 1e-6f) << r.what;
    }
}

TEST(ParticleSimulation, LifetimesOfParticlesAndEmitters)
{
    ScopedRandom fresh;
    // Two particles of 2 s; the first retires in the update its age passes 2, and the
    // second takes its slot.
    emitterSettings s;
    s.particlesPerSecond = 1000;
    s.numberOfParticles = 2;
    s.totalParticleLifetime = 2.0f;
    s.totalLifetime = 0.0f;
    s.particleOnTime = 100.0f;
    particleEmitter e(s);
    const transform T = At({0, 0, 0, 0});
    e.Update(0.5f, T); // slot 0 spawns
    e.settings.particlesPerSecond = 0;
    e.spawnPeriod = SpawnPeriodFor(0);
    e.Update(0.25f, T); // slot 1 added; nothing spawns
    e.spawnPeriod = 0.001f;
    e.Update(0.25f, T); // slot 1 spawns; slot 0 is 0.5 s old
    ASSERT_EQ(e.liveCount, 2);
    e.spawnPeriod = SpawnPeriodFor(0);
    e.states[1].velocity = {0, 9, 0, 0}; // tells the second particle apart
    for (int i = 0; i < 6; ++i)
        e.Update(0.25f, T); // slot 0 reaches exactly 2.0 s: not yet retired
    EXPECT_EQ(e.liveCount, 2);
    EXPECT_FLOAT_EQ(e.states[0].age, 2.0f);
    e.Update(0.25f, T);
    ASSERT_EQ(e.liveCount, 1);
    EXPECT_EQ(e.states[0].velocity.y, 9.0f) << "the last live particle took the slot";
    EXPECT_FLOAT_EQ(e.states[0].age, 1.5f) << "and is not aged in that update";
    EXPECT_FALSE(e.states[1].alive);
    EXPECT_EQ(e.states[1].age, 0.0f);
    ExpectPoolInvariants(e, "after the retirement");

    // An emitter lifetime stops spawning after the update in which it is passed.
    emitterSettings timed;
    timed.totalLifetime = 1.0f;
    particleEmitter stopping(timed);
    for (int i = 0; i < 4; ++i)
        stopping.Update(0.25f, T);
    EXPECT_EQ(stopping.active, 1.0f) << "1.0 is not past 1.0";
    stopping.Update(0.25f, T);
    EXPECT_EQ(stopping.active, 0.0f);
    EXPECT_EQ(stopping.elapsed, 0.0f);

    timed.totalLifetime = 0.0f;
    particleEmitter endless(timed);
    for (int i = 0; i < 100; ++i)
        endless.Update(0.25f, T);
    EXPECT_EQ(endless.active, 1.0f);
}

TEST(ParticleSimulation, OnOffCycle)
{
    ScopedRandom fresh;
    emitterSettings s;
    s.particleOnTime = 1.0f;
    s.particleOffTime = 0.5f;
    s.particlesPerSecond = 1000;
    s.numberOfParticles = 1000;
    s.totalParticleLifetime = 100.0f;
    s.totalLifetime = 0.0f;
    particleEmitter e(s);
    const transform T = At({0, 0, 0, 0});
    std::string pattern;
    for (int i = 0; i < 12; ++i)
    {
        const int32_t before = e.liveCount;
        e.Update(0.25f, T);
        pattern += e.liveCount > before ? 'S' : '-';
    }
    // Four spawning updates make one second, then two quiet ones make half a second.
    EXPECT_EQ(pattern, "SSSS--SSSS--");
}

TEST(ParticleSimulation, FaultyRatesSizesAndLifetimes)
{
    ScopedRandom fresh;
    const transform T = At({0, 0, 0, 0});
    struct row
    {
        const char* what;
        int32_t pps;
        int32_t count;
        size_t slots;
        int32_t live;
    };
    const row rows[] = {
        {"no rate never spawns", 0, 5, 5, 0},
        {"a negative rate never spawns", -10, 5, 5, 0},
        {"a negative pool size gives no slot", 10, -1, 0, 0},
        {"a zero pool size gives no slot", 10, 0, 0, 0},
    };
    for (const row& r : rows)
    {
        emitterSettings s;
        s.particlesPerSecond = r.pps;
        s.numberOfParticles = r.count;
        s.totalLifetime = 0.0f;
        particleEmitter e(s);
        for (int i = 0; i < 20; ++i)
            e.Update(0.5f, T);
        EXPECT_EQ(e.states.size(), r.slots) << r.what;
        EXPECT_EQ(e.liveCount, r.live) << r.what;
    }

    // A particle without lifetime shows its spawn colour and scale, never NaN.
    emitterSettings s;
    s.totalParticleLifetime = 0.0f;
    s.initialScale = 0.5f;
    s.finalScale = 2.0f;
    s.intialColor = {1, 0, 0, 1};
    s.finalColor = {0, 0, 1, 0};
    s.particlesPerSecond = 1000;
    s.numberOfParticles = 1;
    particleEmitter e(s);
    e.Update(0.01f, T);
    ASSERT_EQ(e.liveCount, 1);
    const renderInstance& d = e.instances[0];
    EXPECT_EQ(d.transform.scale.x, 0.5f);
    EXPECT_EQ(d.color.x, 1.0f);
    EXPECT_EQ(d.color.w, 1.0f);
    EXPECT_FALSE(std::isnan(d.transform.scale.y));
    e.settings.particlesPerSecond = 0;
    e.spawnPeriod = SpawnPeriodFor(0);
    e.Update(0.01f, T);
    EXPECT_EQ(e.liveCount, 0) << "retired at its next update";
}

TEST(ParticleSimulation, StopRestartAndClone)
{
    ScopedRandom fresh;
    const transform T = At({0, 0, 0, 0});
    emitterSettings s;
    s.particlesPerSecond = 100;
    s.numberOfParticles = 50;
    s.totalParticleLifetime = 10.0f;
    s.isStartOnTrigger = true;
    particleEmitter e(s);
    for (int i = 0; i < 4; ++i)
        e.Update(0.1f, T);
    EXPECT_EQ(e.liveCount, 0) << "a trigger start waits";
    EXPECT_NEAR(e.spawnAccumulator, 0.4f, 1e-6f) << "the accumulator gathers while stopped";

    e.elapsed = 3.0f;
    e.dutyTimer = 0.7f;
    e.offPhase = true;
    e.Restart();
    EXPECT_EQ(e.active, 1.0f);
    EXPECT_EQ(e.elapsed, 0.0f);
    EXPECT_EQ(e.spawnAccumulator, 0.0f);
    EXPECT_EQ(e.dutyTimer, 0.0f);
    EXPECT_FALSE(e.offPhase);
    e.Update(0.05f, T);
    e.Update(0.05f, T);
    e.Update(0.05f, T);
    const int32_t live = e.liveCount;
    EXPECT_GT(live, 0);

    particleEmitterBundle bundle;
    bundle.emitters.push_back(e);
    auto copy = std::dynamic_pointer_cast<particleEmitterBundle>(bundle.Clone());
    ASSERT_NE(copy, nullptr);
    const particleEmitter& c = copy->emitters[0];
    EXPECT_EQ(c.liveCount, live);
    EXPECT_EQ(c.states.size(), e.states.size());
    EXPECT_EQ(c.spawnAccumulator, e.spawnAccumulator);
    EXPECT_EQ(c.offPhase, e.offPhase);
    EXPECT_EQ(c.instances[0].transform.position.x, e.instances[0].transform.position.x);
    EXPECT_NE(c.settings.particleRender.shaders.begin()->second,
              e.settings.particleRender.shaders.begin()->second)
        << "the copy draws with its own passes";

    e.Stop();
    EXPECT_EQ(e.active, 0.0f);
    for (int i = 0; i < 5; ++i)
        e.Update(0.1f, T);
    EXPECT_EQ(e.liveCount, live) << "stopped: live particles live on, none spawn";
}
