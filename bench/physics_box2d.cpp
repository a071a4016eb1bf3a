// The physics step side by side with Box2D 2.4.1 on the scenes of bench/physicsscenes.h,
// rebuilt as Box2D bodies: static, kinematic for the moving platforms, dynamic (a fixed
// rotation for a locked body), the same sizes, density, friction, gravity and time step.
// Box2D runs with sleeping off at 8 velocity and 3 position iterations; its other settings
// are its defaults (warm starting and continuous collision on). Magnets have no Box2D
// counterpart: their bodies take part as plain bodies.
//
// The scenes are measured in interleaved rounds (each scene on the step, then on Box2D,
// then the next scene, then the next round), on one core: the process keeps to the core
// it starts on. Each run settles the scene for 240 steps and times 1200 steps one by one.
// The summary gives, per scene, the median step time of each side over the rounds and the
// median of the per-round ratios.
//
// Run the Release build pinned: taskset -c 3 build-release/bench/physics_box2d [--rounds=N]
#include "bench/physicsscenes.h"
#include "engine/systems/physicsstep.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sched.h>
#include <string>
#include <vector>

namespace
{
using namespace benchScenes;

class silentOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<message>&) override {}
};

// One side's way of stepping a scene: built once, then stepped.
struct stepper
{
    std::function<void()> step;
};

stepper PolvaneStepper(const recipes& all)
{
    auto s = std::make_shared<scene>(all);
    auto step = std::make_shared<physicsStep>();
    auto outlet = std::make_shared<silentOutlet>();
    return {[s, step, outlet] { step->Run(s->list, dt, *outlet); }};
}

stepper Box2DStepper(const recipes& all)
{
    auto world = std::make_shared<b2World>(b2Vec2(physicsGravity.x, physicsGravity.y));
    world->SetAllowSleeping(false);
    for (const recipe& r : all)
    {
        b2BodyDef def;
        const bool moving = r.velocity.x != 0.0f || r.velocity.y != 0.0f;
        def.type = !r.isStatic ? b2_dynamicBody : (moving ? b2_kinematicBody : b2_staticBody);
        def.position.Set(r.position.x, r.position.y);
        def.angle = r.rotation;
        def.linearVelocity.Set(r.velocity.x, r.velocity.y);
        def.fixedRotation = r.rotationalLock;
        def.allowSleep = false;
        b2Body* body = world->CreateBody(&def);

        b2PolygonShape box;
        b2CircleShape disc;
        b2FixtureDef fixture;
        if (r.circle)
        {
            disc.m_radius = 0.25f * r.scale.x;
            fixture.shape = &disc;
        }
        else
        {
            box.SetAsBox(0.5f * r.scale.x, 0.5f * r.scale.y);
            fixture.shape = &box;
        }
        fixture.density = 1.0f;
        fixture.friction = 0.002f;
        fixture.restitution = 0.0f;
        body->CreateFixture(&fixture);
    }
    return {[world] { world->Step(dt, 8, 3); }};
}

struct sceneEntry
{
    std::string name;
    std::function<recipes()> build;
};

// name -> side -> the median of each round.
std::map<std::string, std::map<std::string, std::vector<double>>>& Medians()
{
    static std::map<std::string, std::map<std::string, std::vector<double>>> medians;
    return medians;
}

void Measure(benchmark::State& state, const sceneEntry& entry, const std::string& side)
{
    const recipes all = entry.build();
    stepper s = side == "polvane" ? PolvaneStepper(all) : Box2DStepper(all);
    for (int k = 0; k < cSettleSteps; ++k)
        s.step();
    std::vector<double> times;
    times.reserve(cTimedSteps);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        s.step();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double median = times[times.size() / 2] * 1e6;
    Medians()[entry.name][side].push_back(median);
    state.counters["median_us"] = median;
}

double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

void PrintSummary(const std::vector<sceneEntry>& scenes, int rounds)
{
    std::printf("\n%d interleaved rounds, one core; medians of the per-round step medians\n", rounds);
    std::printf("%-18s %12s %12s %8s\n", "scene", "polvane us", "box2d us", "ratio");
    std::map<std::string, double> ours;
    std::map<std::string, double> theirs;
    for (const sceneEntry& e : scenes)
    {
        const std::vector<double>& a = Medians()[e.name]["polvane"];
        const std::vector<double>& b = Medians()[e.name]["box2d"];
        std::vector<double> ratios;
        for (size_t k = 0; k < a.size() && k < b.size(); ++k)
            ratios.push_back(a[k] / b[k]);
        ours[e.name] = MedianOf(a);
        theirs[e.name] = MedianOf(b);
        std::printf("%-18s %12.1f %12.1f %7.2fx\n", e.name.c_str(), ours[e.name], theirs[e.name],
                    MedianOf(ratios));
    }
    const std::string small = "B3 n=1000", large = "B3 n=3000";
    if (ours[small] > 0 && theirs[small] > 0)
        std::printf("B3 from 1000 to 3000 bodies: polvane %.2fx, box2d %.2fx\n", ours[large] / ours[small],
                    theirs[large] / theirs[small]);
}

// Keeps the process on the core it runs on, so that both sides meet the same caches.
void PinToOneCore()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0)
        std::printf("pinned to core %d\n", cpu);
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    std::vector<char*> kept;
    for (int k = 0; k < argc; ++k)
    {
        if (std::strncmp(argv[k], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[k] + 9));
        else
            kept.push_back(argv[k]);
    }
    int keptCount = static_cast<int>(kept.size());

    PinToOneCore();
    static const std::vector<sceneEntry> scenes = {
        {"B1 typical level", TypicalLevel},
        {"B2 pile of 300", Pile},
        {"B3 n=1000", [] { return Scattered(1000); }},
        {"B3 n=3000", [] { return Scattered(3000); }},
    };
    for (int round = 1; round <= rounds; ++round)
        for (const sceneEntry& e : scenes)
            for (const char* side : {"polvane", "box2d"})
            {
                const std::string name = e.name + "/" + side + "/round " + std::to_string(round);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [&e, side](benchmark::State& state) { Measure(state, e, side); })
                    ->Iterations(cTimedSteps)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }

    benchmark::Initialize(&keptCount, kept.data());
    if (benchmark::ReportUnrecognizedArguments(keptCount, kept.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary(scenes, rounds);
    return 0;
}
