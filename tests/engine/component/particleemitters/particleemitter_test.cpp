/*
 * Steps a particleEmitter with chosen time steps and compares its public fields with worked-out
 * values. Its pool is two parallel arrays, states and instances, with the first liveCount entries
 * alive; Update grows the pool, ages, spawns, retires and moves, then advances the emitter's
 * clocks. Each test holds a ScopedRandom, so spawn draws can be scripted with ScriptRandom and
 * counted with RandomDrawCount. Two tests use seeded random sequences: one checks the pool
 * invariants after each step, the other runs the emitter beside SlotBySlotUpdate, a plain
 * reference for the same step, and compares the two bit by bit.
 */
#include "engine/component/particleemitters/particleemitter.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/particleemitters/particlemotion.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using animtest::ScopedRandom;

namespace
{
constexpr float pi = 3.14159265358979f;

// The rotation matters to the spawn tests: a new particle starts with the rotation given here and
// its position is added to the particle's own.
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
        // Swapping slots has to move a state together with its record, so after an update the
        // index must again equal the slot number, for dead slots as well as live ones.
        ASSERT_EQ(s.instanceIndex, k) << when << " slot " << k;
        ASSERT_EQ(s.alive, k < static_cast<size_t>(e.liveCount)) << when << " slot " << k;
        if (!s.alive)
            continue;
        ASSERT_LE(s.age, s.lifetime) << when << " slot " << k;
        // Age 0 over lifetime 0 would be NaN, which is unequal even to itself, so a particle
        // without a positive lifetime is expected to show its start values.
        const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 0.0f;
        const renderInstance& d = e.instances[k];
        // The comparison is exact, so this expression keeps the update's order of operations:
        // difference times t, plus the start. Rearranging it could change the last bit and fail
        // the test.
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

// The update written the plain way, one slot after another, each aged, spawned into or
// retired and then moved and turned with the library's atan2. The emitter's own update
// must leave every float of every record as this one does, to the bit.
void SlotBySlotUpdate(particleEmitter& e, float dt, const transform& T)
{
    // Read before the loop because the force is cleared at the end, which makes a force act for
    // exactly one update while the constant acceleration stays.
    const vector4 accel = e.force + e.settings.constantAcceleration;
    e.spawnAccumulator += dt;
    // At most one slot is added per update, whether or not anything spawns, so a limit of 100
    // takes 100 updates to fill. State and record are appended together, which keeps their indices
    // equal.
    if (e.states.size() < e.PoolLimit())
    {
        particleState fresh;
        fresh.instanceIndex = static_cast<uint32_t>(e.states.size());
        e.instances.emplace_back();
        e.states.push_back(fresh);
    }
    // The order inside the loop is part of the result: age, spawn, retire, then colour and move. A
    // particle spawned into its own slot is therefore already moved in the update that creates it.
    for (uint32_t slot = 0; slot < e.states.size(); ++slot)
    {
        if (e.states[slot].alive)
            e.states[slot].age += dt;
        // The comparison is strict and each spawn takes one period off the accumulator, so one
        // update can fill several slots: 0.65 with a period of 0.1 fills two free slots and leaves
        // 0.45. An infinite period never passes.
        if (e.spawnAccumulator > e.spawnPeriod && e.active != 0.0f && !e.offPhase &&
            static_cast<uint32_t>(e.liveCount) < e.PoolLimit() && !e.states[slot].alive)
        {
            e.SpawnParticle(e.states[slot], T);
            e.states[slot].alive = true;
            // Usually the first dead slot is slot liveCount and this swaps it with itself. It
            // matters after the last live particle retired in this pass: with one live particle,
            // slot 0 retires, slot 1 spawns and is swapped into slot 0. Slot 1 is then dead, so
            // the new particle is not moved until the next update.
            e.SwapSlots(slot, static_cast<uint32_t>(e.liveCount));
            e.spawnAccumulator -= e.spawnPeriod;
            ++e.liveCount;
        }
        // Strict as well: a particle whose age equals its lifetime lives on. When another live
        // particle is swapped in from the end, the loop has not aged it and will not reach it
        // again, yet it is still coloured and moved below.
        if (e.states[slot].alive && e.states[slot].age > e.states[slot].lifetime)
        {
            e.states[slot].age = 0.0f;
            e.states[slot].alive = false;
            e.SwapSlots(slot, static_cast<uint32_t>(e.liveCount - 1));
            --e.liveCount;
        }
        // Looked up only now, since either swap above may have put a different particle, or a dead
        // one, into this slot.
        particleState& s = e.states[slot];
        if (!s.alive)
            continue;
        renderInstance& d = e.instances[s.instanceIndex];
        transform& place = d.transform;
        const emitterSettings& S = e.settings;
        const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 0.0f;
        d.color = (S.finalColor - S.intialColor) * t + S.intialColor;
        place.scale.x = (s.endScale - s.startScale) * t + s.startScale;
        place.scale.y = (s.endScale - s.startScale) * t + s.startScale;
        // Only x and y accelerate. With dt 0.5 and an acceleration of -2, y changes by 0.5 * 0.5 *
        // -2 = -0.5; the velocity increment is added whole, without dt.
        s.velocity.x += 0.5f * dt * accel.x + s.velocityIncrement.x;
        s.velocity.y += 0.5f * dt * accel.y + s.velocityIncrement.y;
        // Saved before the move, so it holds where the particle stood at the start of this step.
        // The move then uses the velocity just changed above.
        s.previousPosition = place.position;
        place.position = place.position + s.velocity * dt;
        place.rotation += dt * s.rotationalVelocity;
        // Replaces the sum above when there is no spin, so such a particle faces its new direction
        // of travel and the rotation it had before is lost.
        if (s.rotationalVelocity == 0.0f)
            place.rotation = std::atan2(s.velocity.y, s.velocity.x);
        place.dirty = true;
        s.velocityIncrement = {0, 0, 0, 0};
    }
    e.elapsed += dt;
    // A total lifetime of 0 means endless: elapsed is then set back to 0 in every update with a
    // positive dt, but the emitter stays active.
    if (e.elapsed > e.settings.totalLifetime)
    {
        e.elapsed = 0.0f;
        if (e.settings.totalLifetime != 0.0f)
            e.active = 0.0f;
    }
    // Runs after the slots, so a flip takes effect in the next update. The else allows one flip
    // per update, and time beyond the limit is dropped with the reset; with both times 0 the phase
    // flips on every update.
    if (e.active != 0.0f)
    {
        e.dutyTimer += dt;
        if (!e.offPhase && e.dutyTimer >= e.settings.particleOnTime)
        {
            e.offPhase = true;
            e.dutyTimer = 0.0f;
        }
        else if (e.offPhase && e.dutyTimer >= e.settings.particleOffTime)
        {
            e.offPhase = false;
            e.dutyTimer = 0.0f;
        }
    }
    e.force = {0, 0, 0, 0};
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and also usable for NaN, which == never
// matches. The sign of a zero matters here because atan2 gives different angles for it.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const vector4& a, const vector4& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Every clock, record and state of two emitters, float for float.
void ExpectSameBits(const particleEmitter& actual, const particleEmitter& expected, const std::string& when)
{
    // The counts come first because the loop below indexes both emitters with one k.
    ASSERT_EQ(actual.liveCount, expected.liveCount) << when;
    ASSERT_EQ(actual.states.size(), expected.states.size()) << when;
    ASSERT_TRUE(SameBits(actual.spawnAccumulator, expected.spawnAccumulator)) << when;
    ASSERT_TRUE(SameBits(actual.elapsed, expected.elapsed) &&
                SameBits(actual.dutyTimer, expected.dutyTimer) && SameBits(actual.active, expected.active) &&
                actual.offPhase == expected.offPhase)
        << when;
    for (size_t k = 0; k < actual.states.size(); ++k)
    {
        const particleState& a = actual.states[k];
        const particleState& b = expected.states[k];
        // Dead slots are compared too, so whatever a retired particle leaves behind must also
        // agree.
        ASSERT_TRUE(a.alive == b.alive && a.instanceIndex == b.instanceIndex && SameBits(a.age, b.age) &&
                    SameBits(a.lifetime, b.lifetime) &&
                    SameBits(a.rotationalVelocity, b.rotationalVelocity) &&
                    SameBits(a.startScale, b.startScale) && SameBits(a.endScale, b.endScale) &&
                    SameBits(a.velocity, b.velocity) && SameBits(a.previousPosition, b.previousPosition) &&
                    SameBits(a.velocityIncrement, b.velocityIncrement))
            << when << " state " << k;
        const transform& p = actual.instances[k].transform;
        const transform& q = expected.instances[k].transform;
        ASSERT_TRUE(SameBits(p.position, q.position) && SameBits(p.scale, q.scale) && p.dirty == q.dirty &&
                    SameBits(actual.instances[k].color, expected.instances[k].color))
            << when << " record " << k;
        // Kept apart from the other fields so that a failure prints both angles in hexadecimal,
        // where a difference in the last bit is visible.
        ASSERT_TRUE(SameBits(p.rotation, q.rotation))
            << when << " record " << k << ": " << std::hexfloat << p.rotation << " instead of " << q.rotation;
    }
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
    // The default period is 0.1 and both duty times are 0. Update 1 gathers 0.25 and spends 0.1 on
    // one spawn; update 2 only gathers, to 0.4; update 3 reaches 0.65 and spends 0.2 on two
    // spawns. The draw counts are running totals, hence 2, 2, 6.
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
    // The fixed seed keeps the engine's numbers the same from run to run, so the run and step in a
    // failure message can be found again. Adding or removing a pick() shifts everything drawn
    // after it.
    std::mt19937 pick(20240611);
    std::uniform_real_distribution<float> dtOf(0.0f, 0.3f);
    for (int run = 0; run < 60; ++run)
    {
        emitterSettings s;
        s.numberOfParticles = static_cast<int32_t>(pick() % 12);
        // Gives -5 to 74, so some runs have a zero or negative rate and must spawn nothing.
        s.particlesPerSecond = static_cast<int32_t>(pick() % 80) - 5;
        s.totalParticleLifetime = static_cast<float>(pick() % 5) * 0.2f;
        s.randomLifetime = (pick() % 2) ? 0.7f : 0.0f;
        s.totalLifetime = static_cast<float>(pick() % 4);
        s.particleOnTime = static_cast<float>(pick() % 3) * 0.1f;
        s.particleOffTime = static_cast<float>(pick() % 3) * 0.1f;
        s.randomScaleFactor = 0.2f;
        // The default start and end colours are both white, which would satisfy the alpha check at
        // any age. Fading to 0 makes alpha depend on the age.
        s.finalColor = {0, 0, 0, 0};
        s.isStartOnTrigger = pick() % 4 == 0;
        particleEmitter e(s);
        const transform T = At({1, 2, 3, 0}, 0.5f);
        for (int step = 0; step < 200; ++step)
        {
            // Four values in forty disturb the emitter, about one step in ten; the rest are plain
            // updates.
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
            // The full check demands that the pool is no larger than its limit. Lowering the limit
            // does not shrink the pool, so after case 3 only pairing and packing can be expected.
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
            // An ASSERT inside a helper returns from the helper alone. Without this test the loops
            // would run on and repeat the failure for later steps.
            if (HasFatalFailure())
                return;
        }
    }
}

// Random settings and step sequences, with the disturbances gameplay brings (forces,
// velocity increments on single particles, restarts, stops, a lowered pool limit, a spin
// switched on and off, particles at rest): the update leaves every float as the plain
// slot-by-slot update does, spawn draws scripted alike for both, at every group width
// the processor can run.
TEST(ParticleSimulation, UpdatesGiveTheSlotBySlotFloatsToTheBit)
{
    ScopedRandom fresh;
    // The group width is set through a free function and would outlast this test. A destructor
    // resets it even when an ASSERT leaves the test early.
    struct widestAgain
    {
        ~widestAgain() { UseParticleLaneWidth(0); }
    } afterwards;
    std::mt19937 pick(20261226);
    std::uniform_real_distribution<float> between(-1.0f, 1.0f);
    const std::vector<int> widths = ParticleLaneWidths();
    ASSERT_FALSE(widths.empty());
    for (int run = 0; run < 120; ++run)
    {
        // The widths take turns by run: with two widths, even runs use the first and odd runs the
        // second.
        const int width = widths[static_cast<size_t>(run) % widths.size()];
        UseParticleLaneWidth(width);
        emitterSettings s;
        s.numberOfParticles = static_cast<int32_t>(pick() % 41);
        s.particlesPerSecond = static_cast<int32_t>(pick() % 240) - 10;
        // Ranges from -0.3 to 1.2, so lifetimes of zero and below, for which t must stay 0, are
        // covered too.
        s.totalParticleLifetime = static_cast<float>(pick() % 6) * 0.3f - 0.3f;
        s.randomLifetime = (pick() % 2) ? 0.9f : 0.0f;
        s.totalLifetime = static_cast<float>(pick() % 4) * 2.0f;
        s.particleOnTime = static_cast<float>(pick() % 3) * 0.5f;
        s.particleOffTime = static_cast<float>(pick() % 3) * 0.2f;
        s.randomPosition = {between(pick), between(pick), 0.0f, 0.0f};
        s.randomScaleFactor = 0.2f;
        s.randomAngle = (pick() % 2) ? 3.0f : 0.0f;
        s.initialAngle = 4.0f * between(pick);
        s.initialVelocity = static_cast<float>(pick() % 3) * 1.5f; // 0: at rest, straight along x
        s.constantAcceleration = {(pick() % 2) ? between(pick) : 0.0f, -static_cast<float>(pick() % 3), 0, 0};
        s.rotationalVelocity = pick() % 4 == 0 ? 1.5f : 0.0f;
        s.finalColor = {0.2f, 0.4f, 0.6f, 0.0f};
        s.isStartOnTrigger = pick() % 5 == 0;
        particleEmitter e(s);
        particleEmitter reference(s);
        const transform T = At({1, 2, 3, 0}, 0.5f);
        for (int step = 0; step < 300; ++step)
        {
            // Drawn once, outside the loop over the two emitters, so both get the same disturbance
            // and the same dt. The value 29 gives a step of zero length.
            const uint32_t what = pick() % 30;
            const float dt = what == 29 ? 0.0f : 0.25f * std::fabs(between(pick));
            for (particleEmitter* x : {&e, &reference})
            {
                switch (what)
                {
                case 0:
                    x->Restart();
                    break;
                case 1:
                    x->Stop();
                    break;
                case 2:
                    x->force = {3, -3, 0, 0};
                    break;
                case 3:
                    x->settings.numberOfParticles = static_cast<int32_t>(x->states.size() / 2);
                    break;
                case 4:
                    // Only the setting changes. Live particles keep the spin they were spawned
                    // with, so spinning and travelling particles can share one pool and one group.
                    x->settings.rotationalVelocity = x->settings.rotationalVelocity == 0.0f ? -2.0f : 0.0f;
                    break;
                case 5:
                case 6:
                    // Starts at 0, 1 or 2 by step and touches every third live particle, so
                    // disturbed and undisturbed neighbours are updated side by side.
                    for (int32_t k = step % 3; k < x->liveCount; k += 3)
                        x->states[static_cast<size_t>(k)].velocityIncrement = {0.5f, -0.25f, 0, 0};
                    break;
                case 7:
                    for (int32_t k = step % 2; k < x->liveCount; k += 2)
                        x->states[static_cast<size_t>(k)].velocity = {0, 0, 0, 0};
                    break;
                default:
                    break;
                }
            }
            // Enough for the worst case: a spawn takes at most 7 draws, a slot spawns at most once
            // per update, and the update may add one slot. Three slots need up to 7 * 4 = 28.
            std::vector<int32_t> draws(7 * e.states.size() + 7);
            for (int32_t& d : draws)
                d = static_cast<int32_t>(pick() % 32768);
            ScriptRandom(draws);
            SlotBySlotUpdate(reference, dt, T);
            // Scripted a second time so that the emitter starts from the first draw again, not
            // from where the reference stopped. Its spawns must then take the same draws in the
            // same order.
            ScriptRandom(draws);
            e.Update(dt, T);
            ExpectSameBits(e, reference,
                           "width " + std::to_string(width) + " run " + std::to_string(run) + " step " +
                               std::to_string(step));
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
    // SpawnParticle fills a slot that already exists. Update normally adds the state and its
    // record; here they are added by hand so that a single spawn can be examined.
    e.instances.emplace_back();
    e.states.push_back({});
    const transform T = At({1, 1, 1, 1}, 0.3f);

    // px, py, pz, angle, start scale, end scale, lifetime.
    ScriptRandom({0, 16384, 32767, 8192, 0, 24576, 16384});
    e.SpawnParticle(e.states[0], T);
    EXPECT_EQ(RandomDrawCount(), 7u);

    const particleState& p = e.states[0];
    const transform& d = e.instances[0].transform;
    // A draw d maps to (d / 16384 - 1) times the range: 0 gives -1, 16384 gives 0, and 32767 falls
    // just short of +1. The entity's position and the offset are added, so x is -1 + 1 + 10 = 10.
    EXPECT_FLOAT_EQ(d.position.x, -1.0f + 1 + 10);
    EXPECT_FLOAT_EQ(d.position.y, 0.0f + 1 + 20);
    EXPECT_FLOAT_EQ(d.position.z, 4.0f * (1 - 1.0f / 16384) + 1 + 30);
    EXPECT_FLOAT_EQ(d.position.w, 41.0f);
    EXPECT_FLOAT_EQ(d.rotation, 0.3f);
    EXPECT_EQ(e.instances[0].color.y, 0.2f);
    // The two scales use separate draws: 0 gives -0.25 on top of 2, and 24576 gives 0.5 * 0.25 =
    // 0.125 on top of 3.
    EXPECT_FLOAT_EQ(p.startScale, -0.25f + 2.0f);
    EXPECT_FLOAT_EQ(p.endScale, 0.125f + 3.0f);
    EXPECT_FLOAT_EQ(d.scale.x, 1.75f);
    EXPECT_FLOAT_EQ(d.scale.z, 1.75f);
    EXPECT_EQ(d.scale.w, 1.0f);
    // The lifetime's draw is not centred on zero: 16384 of 32768 adds half the range, 2 + 0.5. A
    // random lifetime can only lengthen the base value.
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
    // The two scale draws are made even with a factor of 0, while x, y, z, angle and lifetime draw
    // only when their range is set. Everything together gives 3 + 1 + 2 + 1 = 7. Changing this
    // would shift all later draws in a scripted sequence.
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
    // The new velocity of -0.5 acts for the whole half second: 4 - 0.5 * 0.5 = 3.75.
    EXPECT_FLOAT_EQ(e.instances[0].transform.position.y, 3.75f);
    EXPECT_FLOAT_EQ(e.states[0].previousPosition.y, 4.0f);
    EXPECT_FLOAT_EQ(e.instances[0].transform.rotation, -pi / 2) << "turned along its travel";
    EXPECT_TRUE(e.instances[0].transform.dirty);

    // A force counts for one update only; a velocity increment once.
    e.force = {4, 0, 0, 0};
    e.states[0].velocityIncrement = {1, 0, 7, 7};
    e.Update(0.5f, T);
    // The force adds 0.5 * 0.5 * 4 = 1 and the increment adds 1, so x becomes 2. It stays 2 in the
    // following update because both were cleared.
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
    // The entity is turned by 0.25. Without spin that value is replaced by the direction of
    // travel; with spin it is kept, and the spawning update already adds 0.1 * 2.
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
    // Changing the setting does not change the period the update works with, so the test sets
    // spawnPeriod itself. The period for a rate of 0 is infinite, which halts spawning.
    e.spawnPeriod = SpawnPeriodFor(0);
    e.Update(0.25f, T); // slot 1 added; nothing spawns
    e.spawnPeriod = 0.001f;
    e.Update(0.25f, T); // slot 1 spawns; slot 0 is 0.5 s old
    ASSERT_EQ(e.liveCount, 2);
    e.spawnPeriod = SpawnPeriodFor(0);
    e.states[1].velocity = {0, 9, 0, 0}; // tells the second particle apart
    // Quarter seconds add up exactly in binary, so slot 0 goes from 0.5 to exactly 2.0 and the
    // strict comparison with the lifetime can be tested without rounding.
    for (int i = 0; i < 6; ++i)
        e.Update(0.25f, T); // slot 0 reaches exactly 2.0 s: not yet retired
    EXPECT_EQ(e.liveCount, 2);
    EXPECT_FLOAT_EQ(e.states[0].age, 2.0f);
    // Slot 0 reaches 2.25 and retires. The particle from slot 1, 1.5 s old, is swapped in after
    // the loop has aged slot 0, so it keeps its age for this update.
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
    // Far longer than the test, so no retirement can lower liveCount and hide a spawn from the
    // comparison below.
    s.totalParticleLifetime = 100.0f;
    s.totalLifetime = 0.0f;
    particleEmitter e(s);
    const transform T = At({0, 0, 0, 0});
    std::string pattern;
    // A spawn shows as a rise in liveCount. The on time of 1.0 is reached at the end of the fourth
    // update, so that update still spawns and the fifth is the first quiet one.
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
        // Slots are added even if nothing can spawn, so the rows with a faulty rate still reach 5
        // slots while liveCount stays 0.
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
    // The particle survives its spawning update because its age of 0 is not past a lifetime of 0.
    // The next update ages it to 0.01 and retires it.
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
    // While the emitter waits, each update still adds an empty slot and adds dt to the
    // accumulator.
    for (int i = 0; i < 4; ++i)
        e.Update(0.1f, T);
    EXPECT_EQ(e.liveCount, 0) << "a trigger start waits";
    EXPECT_NEAR(e.spawnAccumulator, 0.4f, 1e-6f) << "the accumulator gathers while stopped";

    // Set to values other than 0 and false so that the checks after Restart show they were reset.
    e.elapsed = 3.0f;
    e.dutyTimer = 0.7f;
    e.offPhase = true;
    e.Restart();
    EXPECT_EQ(e.active, 1.0f);
    EXPECT_EQ(e.elapsed, 0.0f);
    EXPECT_EQ(e.spawnAccumulator, 0.0f);
    EXPECT_EQ(e.dutyTimer, 0.0f);
    EXPECT_FALSE(e.offPhase);
    // With both duty times 0 the emitter is off in the second of these updates, and rounding
    // decides the last spawn of a burst, so the test asks only for some live particles.
    e.Update(0.05f, T);
    e.Update(0.05f, T);
    e.Update(0.05f, T);
    const int32_t live = e.liveCount;
    EXPECT_GT(live, 0);

    particleEmitterBundle bundle;
    // push_back copies the emitter and Clone copies it once more, so live particles and clocks
    // must survive both copies.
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
    // Half a second is far below the particle lifetime of 10 s, so a change in liveCount could
    // only come from a spawn.
    for (int i = 0; i < 5; ++i)
        e.Update(0.1f, T);
    EXPECT_EQ(e.liveCount, live) << "stopped: live particles live on, none spawn";
}
