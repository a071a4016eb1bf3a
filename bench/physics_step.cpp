// The physics step on the three kinds of scene of bench/physicsscenes.h, one core (B3 at
// 100, 300, 1000 and 3000 bodies).
// Each scene settles for 240 steps, then 1200 steps are timed one by one. Reported per
// step: the median, 95th and 99th percentile times, the pairs that reached the narrow
// phase, the contacts (each announced by one message), the contacts being resolved, the
// heap allocations, and a checksum of every position and rotation at the end, so that a
// change meant to make the step faster and nothing else can be checked against it.
//
// Run the Release build: build-release/bench_physics_step (Google Benchmark options
// apply, e.g. --benchmark_filter=B2).
#include "bench/allocationcount.h"
#include "bench/physicsscenes.h"
#include "engine/systems/physicsstep.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace benchScenes;

// -- Measuring ---------------------------------------------------------------------------

// Counts what the step hands out and keeps nothing.
class countingOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<message>&) override { ++messages; }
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

void Measure(benchmark::State& state, const std::string& name, const std::function<recipes()>& build)
{
    scene s(build());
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
        const uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        step.Run(s.list, dt, outlet);
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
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

void Register(const std::string& name, std::function<recipes()> build)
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
        Register("B3 n=" + std::to_string(n), [n] { return Scattered(n); });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
