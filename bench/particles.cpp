// One particle emitter's update and its bounce pass, one core:
//   Update/N    a steady effect of N particles (pool full, one spawn and about one
//               retirement per update at a 60 Hz step, random spreads on), in slot
//               groups of the widest vectors the processor has;
//   UpdateByWidth/W/N  the same with groups of W lanes (each width this processor can run);
//   Collide/N   the same N particles, all inside a unit-square body, bounced once per
//               iteration (their velocities are put back inside the timed loop, a
//               small part of the time, so that they never decay to denormals).
// Reported per iteration; with --benchmark_repetitions=9 the median is the figure to use.
// Run the Release build: <build>/bench/particles.
#include "engine/component/particleemitters/particleemitter.h"
#include "engine/component/particleemitters/particlemotion.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "math/random.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{
particleEmitter SteadyEmitter(int32_t count)
{
    emitterSettings s;
    s.numberOfParticles = count;
    s.particlesPerSecond = 60;
    s.totalParticleLifetime = static_cast<float>(count) / 60.0f;
    s.totalLifetime = 0.0f;
    s.particleOnTime = 1e9f;
    s.randomPosition = {0.5f, 0.5f, 0.0f, 0.0f};
    s.randomAngle = 0.3f;
    s.randomScaleFactor = 0.1f;
    s.constantAcceleration = {0.0f, -1.0f, 0.0f, 0.0f};
    particleEmitter e(s);
    const transform T;
    for (int i = 0; i < 2 * count + 10; ++i)
        e.Update(1.0f / 60.0f, T);
    return e;
}

// Updates of an emitter kept at `count` live particles, timed; the live count is returned.
int32_t TimeSteadyUpdates(benchmark::State& state, int64_t count)
{
    RestartRandom();
    particleEmitter e = SteadyEmitter(static_cast<int32_t>(count));
    const transform T;
    for (auto _ : state)
    {
        e.Update(1.0f / 60.0f, T);
        benchmark::DoNotOptimize(e.liveCount);
    }
    return e.liveCount;
}

void Update(benchmark::State& state)
{
    state.counters["live"] = TimeSteadyUpdates(state, state.range(0));
}
BENCHMARK(Update)->Arg(100)->Arg(1000)->Arg(10000);

void UpdateByWidth(benchmark::State& state)
{
    UseParticleLaneWidth(static_cast<int>(state.range(0)));
    TimeSteadyUpdates(state, state.range(1));
    UseParticleLaneWidth(0);
}
BENCHMARK(UpdateByWidth)
    ->Apply(
        [](benchmark::internal::Benchmark* b)
        {
            for (int width : ParticleLaneWidths())
                b->Args({width, 10000});
        });

void Collide(benchmark::State& state)
{
    RestartRandom();
    particleEmitter e = SteadyEmitter(static_cast<int32_t>(state.range(0)));
    for (int32_t k = 0; k < e.liveCount; ++k)
    {
        e.instances[static_cast<size_t>(k)].transform.position = {0.0f, 0.45f, 0.0f, 0.0f};
        e.states[static_cast<size_t>(k)].previousPosition = {0.0f, 0.55f, 0.0f, 0.0f};
        e.states[static_cast<size_t>(k)].velocity = {0.0f, -1.0f, 0.0f, 0.0f};
    }
    auto square = std::make_shared<colliderPolygon>();
    square->isInteractableParts = true;
    physics body(square, std::make_shared<rigidBody>(), true);
    transform BT;
    for (auto _ : state)
    {
        e.CollideWithPolygon(BT, *square);
        for (int32_t k = 0; k < e.liveCount; ++k)
            e.states[static_cast<size_t>(k)].velocity = {0.0f, -1.0f, 0.0f, 0.0f};
    }
    state.counters["live"] = e.liveCount;
}
BENCHMARK(Collide)->Arg(100)->Arg(1000)->Arg(10000);
} // namespace
