// The physics step on three kinds of scene, one core:
//   B1 a typical level: 270 static boxes of varied scale and rotation, 2 moving static
//      platforms, 25 dynamic boxes, 3 discs, 4 magnets and a rotation-locked player box;
//   B2 a pile of 300 dynamic boxes on a floor between two walls;
//   B3 100, 300, 1000 and 3000 bodies, a tenth of them movable.
// Each scene settles for 240 steps, then 1200 steps are timed one by one. Reported per
// step: the median, 95th and 99th percentile times, the pairs that reached the narrow
// phase, the contacts (each announced by one message), the contacts being resolved, the
// heap allocations, and a checksum of every position and rotation at the end, so that a
// change meant to make the step faster and nothing else can be checked against it.
//
// Run the Release build: build-release/bench_physics_step (Google Benchmark options
// apply, e.g. --benchmark_filter=B2).
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/systems/physicsstep.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

// -- Counting heap allocations -----------------------------------------------------------

namespace
{
std::atomic<uint64_t> allocationCount{0};

void* Allocate(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace
{

// -- Scenes ------------------------------------------------------------------------------

const float dt = static_cast<float>(8333333) / 1e9f;
constexpr int cSettleSteps = 240;
constexpr int cTimedSteps = 1200;

// The same numbers on every machine (the standard distributions are not).
class numbers
{
public:
    explicit numbers(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Uniform(float low, float high)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    uint32_t state;
};

struct recipe
{
    vector4 position{0, 0, 0, 0};
    float rotation = 0.0f;
    vector4 scale{1, 1, 1, 1};
    bool isStatic = false;
    bool circle = false;
    vector4 velocity{0, 0, 0, 0};
    bool rotationalLock = false;
    int32_t pole = 0;
    float strength = 0.0f;
    float range = 0.0f;
    const char* archetype = "";
};

class scene
{
public:
    void Add(const recipe& s)
    {
        auto e = std::make_unique<entity>();
        e->archetype = s.archetype;
        auto t = std::make_shared<transform>();
        t->position = s.position;
        t->rotation = s.rotation;
        t->scale = s.scale;
        e->SetComponent(ct::transform, t);
        auto body = std::make_shared<rigidBody>();
        body->velocity = s.velocity;
        body->rotationalLock = s.rotationalLock;
        body->magneticPole = s.pole;
        body->magneticStrength = s.strength;
        body->magnetRange = s.range;
        std::shared_ptr<collider> c;
        if (s.circle)
            c = std::make_shared<colliderCircle>(1.0f, transform(), false, false);
        else
            c = std::make_shared<colliderPolygon>();
        e->SetComponent(ct::physics, std::make_shared<physics>(c, body, s.isStatic));
        list.push_back(e.get());
        owned.push_back(std::move(e));
    }

    std::vector<std::unique_ptr<entity>> owned;
    std::vector<entity*> list;
};

// B1: a level of ground segments, ledges, slopes and walls, with a few things on them.
void TypicalLevel(scene& s)
{
    numbers r(1);
    int statics = 0;
    // Ground: 90 segments of 4 x 1 along x.
    for (int i = 0; i < 90; ++i, ++statics)
        s.Add({.position = {i * 4.0f, 0, 0, 0}, .scale = {4, 1, 1, 1}, .isStatic = true});
    // Ledges and slopes above the ground, and walls.
    while (statics < 270)
    {
        const float x = r.Uniform(0, 356);
        const float y = r.Uniform(3, 30);
        const bool slope = r.Uniform(0, 1) < 0.3f;
        const bool wall = !slope && r.Uniform(0, 1) < 0.2f;
        recipe b;
        b.position = {x, y, 0, 0};
        b.isStatic = true;
        b.scale =
            wall ? vector4{1, r.Uniform(3, 8), 1, 1} : vector4{r.Uniform(2, 8), r.Uniform(0.5f, 1.5f), 1, 1};
        b.rotation = slope ? r.Uniform(-0.6f, 0.6f) : 0.0f;
        s.Add(b);
        ++statics;
    }
    // Two moving platforms.
    s.Add(
        {.position = {60, 8, 0, 0}, .scale = {4, 0.5f, 1, 1}, .isStatic = true, .velocity = {0.8f, 0, 0, 0}});
    s.Add({.position = {200, 5, 0, 0},
           .scale = {4, 0.5f, 1, 1},
           .isStatic = true,
           .velocity = {0, 0.4f, 0, 0}});
    // Dynamic boxes dropped along the ground, and three discs.
    for (int i = 0; i < 25; ++i)
        s.Add({.position = {8.0f + i * 14.0f, 1.6f + r.Uniform(0, 2), 0, 0},
               .rotation = r.Uniform(-0.3f, 0.3f)});
    for (int i = 0; i < 3; ++i)
        s.Add({.position = {30.0f + i * 100.0f, 2.0f, 0, 0}, .scale = {2, 2, 1, 1}, .circle = true});
    // Four magnets: three fixed blocks and one loose box, near the player.
    s.Add({.position = {96, 4, 0, 0}, .isStatic = true, .pole = 1, .strength = 40, .range = 3});
    s.Add({.position = {104, 4, 0, 0}, .isStatic = true, .pole = -1, .strength = 40, .range = 3});
    s.Add({.position = {110, 1.5f, 0, 0}, .isStatic = true, .pole = 1, .strength = 40, .range = 3});
    s.Add({.position = {92, 1.2f, 0, 0}, .pole = -1, .strength = 20, .range = 2});
    // The player.
    s.Add({.position = {100, 1.2f, 0, 0},
           .scale = {0.8f, 1.6f, 1, 1},
           .rotationalLock = true,
           .pole = 1,
           .strength = 30,
           .range = 3,
           .archetype = "player"});
}

// B2: 300 boxes in a loose pile, 20 wide and 15 high, on a floor between two walls.
void Pile(scene& s)
{
    numbers r(2);
    s.Add({.position = {0, 0, 0, 0}, .scale = {40, 1, 1, 1}, .isStatic = true});
    s.Add({.position = {-14, 10, 0, 0}, .scale = {1, 20, 1, 1}, .isStatic = true});
    s.Add({.position = {14, 10, 0, 0}, .scale = {1, 20, 1, 1}, .isStatic = true});
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            s.Add({.position = {-11.4f + column * 1.2f + r.Uniform(-0.05f, 0.05f), 1.05f + row * 1.05f, 0, 0},
                   .rotation = r.Uniform(-0.05f, 0.05f)});
}

// B3: n bodies, a tenth of them boxes falling onto the rest, spread so that the density
// stays the same at every n.
void Scattered(scene& s, int n)
{
    numbers r(3);
    const int movable = n / 10;
    const int statics = n - movable;
    const float width = 6.0f * static_cast<float>(statics) / 10.0f;
    for (int i = 0; i < statics; ++i)
        s.Add({.position = {r.Uniform(0, width), r.Uniform(0, 60), 0, 0},
               .rotation = r.Uniform(0, 1) < 0.3f ? r.Uniform(-0.5f, 0.5f) : 0.0f,
               .scale = {r.Uniform(1, 4), r.Uniform(0.5f, 1.5f), 1, 1},
               .isStatic = true});
    for (int i = 0; i < movable; ++i)
        s.Add({.position = {r.Uniform(0, width), r.Uniform(62, 70), 0, 0}});
}

// -- Measuring ---------------------------------------------------------------------------

// Counts what the step hands out and keeps nothing.
class countingOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<messageCollisionDetected>&) override { ++messages; }
    size_t messages = 0;
};

uint64_t PositionChecksum(const std::vector<entity*>& list)
{
    uint64_t hash = 1469598103934665603ull;
    auto fold = [&hash](float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const entity* e : list)
    {
        const transform& t = *e->Get<transform>(ct::transform);
        for (float v : {t.position.x, t.position.y, t.position.z, t.position.w, t.rotation})
            fold(v);
    }
    return hash;
}

struct result
{
    std::string name;
    size_t bodies = 0;
    double medianUs = 0, p95Us = 0, p99Us = 0;
    double narrowCalls = 0, contacts = 0, manifolds = 0, allocations = 0;
    uint64_t checksum = 0;
};

std::vector<result>& Results()
{
    static std::vector<result> results;
    return results;
}

void Measure(benchmark::State& state, const std::string& name, const std::function<void(scene&)>& build)
{
    scene s;
    build(s);
    physicsStep step;
    countingOutlet outlet;
    for (int k = 0; k < cSettleSteps; ++k)
        step.Run(s.list, dt, outlet);

    std::vector<double> times;
    times.reserve(cTimedSteps);
    size_t narrow = 0, contacts = 0, manifolds = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        step.Run(s.list, dt, outlet);
        const auto end = std::chrono::steady_clock::now();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        narrow += step.lastCounts.narrowCalls;
        contacts += step.lastCounts.contacts;
        manifolds += step.manifolds.size();
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&sorted](double p)
    {
        const size_t index =
            std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
        return sorted[index] * 1e6;
    };
    const double steps = static_cast<double>(times.size());
    result r;
    r.name = name;
    r.bodies = s.list.size();
    r.medianUs = percentile(0.5);
    r.p95Us = percentile(0.95);
    r.p99Us = percentile(0.99);
    r.narrowCalls = static_cast<double>(narrow) / steps;
    r.contacts = static_cast<double>(contacts) / steps;
    r.manifolds = static_cast<double>(manifolds) / steps;
    r.allocations = static_cast<double>(allocations) / steps;
    r.checksum = PositionChecksum(s.list);
    Results().push_back(r);

    state.counters["bodies"] = static_cast<double>(r.bodies);
    state.counters["median_us"] = r.medianUs;
    state.counters["p95_us"] = r.p95Us;
    state.counters["p99_us"] = r.p99Us;
    state.counters["narrow"] = r.narrowCalls;
    state.counters["contacts"] = r.contacts;
    state.counters["allocs"] = r.allocations;
}

void Register(const std::string& name, std::function<void(scene&)> build)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, build](benchmark::State& state) { Measure(state, name, build); })
        ->Iterations(cTimedSteps)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

void PrintSummary()
{
    std::printf("\n%-16s %6s %10s %10s %10s %9s %9s %9s %9s  %s\n", "scene", "bodies", "median us", "p95 us",
                "p99 us", "narrow", "contacts", "resolved", "allocs", "checksum");
    for (const result& r : Results())
        std::printf("%-16s %6zu %10.1f %10.1f %10.1f %9.1f %9.1f %9.1f %9.1f  %016llx\n", r.name.c_str(),
                    r.bodies, r.medianUs, r.p95Us, r.p99Us, r.narrowCalls, r.contacts, r.manifolds,
                    r.allocations, static_cast<unsigned long long>(r.checksum));
    size_t within2 = 0, within833 = 0;
    for (const result& r : Results())
        if (r.name.rfind("B3", 0) == 0)
        {
            if (r.medianUs <= 2000.0)
                within2 = std::max(within2, r.bodies);
            if (r.medianUs <= 8333.0)
                within833 = std::max(within833, r.bodies);
        }
    std::printf("B3: the largest body count measured within 2 ms per step: %zu; within 8.33 ms: %zu\n",
                within2, within833);
}

} // namespace

int main(int argc, char** argv)
{
    Register("B1 typical level", TypicalLevel);
    Register("B2 pile of 300", Pile);
    for (int n : {100, 300, 1000, 3000})
        Register("B3 n=" + std::to_string(n), [n](scene& s) { Scattered(s, n); });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
