// A whole game tick (the game system's physics, behaviour, mailbox and input children)
// on the physics benchmark's B1 scene, beside the physics step alone on the same scene.
// The scene's player carries a player bundle and the "player" table, its two moving
// platforms a moving-platform bundle and the "moving platform" table, its four magnets an
// attractor (positive) or repeller (negative) bundle, and the ground the "platform"
// table, so contacts go through the tables and the player reads its mailbox every tick.
//   GameTick/B1      gameSystem::Update in a live system manager whose game list holds
//                    the game system alone (the other systems do not tick here, so
//                    they must not collect the broadcasts either)
//   PhysicsStep/B1   physicsStep::Run on a second copy of the scene
// Both settle for 240 ticks, then 1200 of each are timed one by one, alternating. Reported per tick: the
// median, 95th and 99th percentile times, the contacts, and the heap allocations beside
// the contacts (a steady tick allocates one message per contact at most); the summary
// gives the median of each run's median and their ratio.
//
// Run the Release build from the repository root, several times over:
//   <build>/bench/game_tick --benchmark_repetitions=9
#include "bench/allocationcount.h"
#include "bench/physicsscenes.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/json.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/physicssystem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace benchScenes;

// The components a level file would give the scene's bodies, by the body's role.
const char* const kPlayer = R"({"ct_behavior_bundle": {"bt_player": {}, "initialBehavior": "bt_player"},
                                "ct_collision_table": {"name": "player"}})";
const char* const kMovingPlatform = R"({"ct_behavior_bundle": {"bt_movPlatform": {
        "platformSpeed": 1, "posXRange": 4, "negXRange": 4, "posYRange": 2, "negYRange": 2,
        "isMovingRight": true, "movesHorizontally": true}, "initialBehavior": "bt_movPlatform"},
    "ct_collision_table": {"name": "moving platform"}})";
const char* const kAttractor =
    R"({"ct_behavior_bundle": {"bt_attractor": {}, "initialBehavior": "bt_attractor"}})";
const char* const kRepeller =
    R"({"ct_behavior_bundle": {"bt_repeller": {}, "initialBehavior": "bt_repeller"}})";
const char* const kGround = R"({"ct_collision_table": {"name": "platform"}})";

void AddComponents(entity& e, const char* json)
{
    rapidjson::Document d;
    d.Parse(json);
    if (!d.HasParseError())
        ReadComponentMembers(d, e);
}

// B1 with the gameplay components on its bodies.
scene GameLevel()
{
    const recipes all = TypicalLevel();
    scene s(all);
    for (size_t i = 0; i < all.size(); ++i)
    {
        const recipe& r = all[i];
        entity& e = *s.list[i];
        if (std::string(r.archetype) == "player")
            AddComponents(e, kPlayer);
        else if (r.isStatic && (r.velocity.x != 0.0f || r.velocity.y != 0.0f))
            AddComponents(e, kMovingPlatform);
        else if (r.pole > 0)
            AddComponents(e, kAttractor);
        else if (r.pole < 0)
            AddComponents(e, kRepeller);
        else if (r.isStatic)
            AddComponents(e, kGround);
    }
    return s;
}

struct result
{
    std::string name;
    double medianUs = 0, p95Us = 0, p99Us = 0;
    double contacts = 0, allocations = 0;
};

std::vector<result>& Results()
{
    static std::vector<result> results;
    return results;
}

// One side of the comparison: what it runs each tick and what it measured.
struct side
{
    std::string name;
    std::function<void()> tick;
    std::function<size_t()> contacts;
    std::vector<double> times;
    uint64_t allocations = 0;
    size_t touching = 0;

    double Run()
    {
        const uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        tick();
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        touching += contacts();
        times.push_back(std::chrono::duration<double>(end - start).count());
        return times.back();
    }

    result Summary()
    {
        std::sort(times.begin(), times.end());
        auto percentile = [this](double p)
        {
            return times[std::min(times.size() - 1,
                                  static_cast<size_t>(p * static_cast<double>(times.size())))] *
                   1e6;
        };
        const double ticks = static_cast<double>(std::max<size_t>(times.size(), 1));
        return {name,
                percentile(0.5),
                percentile(0.95),
                percentile(0.99),
                static_cast<double>(touching) / ticks,
                static_cast<double>(allocations) / ticks};
    }
};

class silentOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<message>&) override {}
};

// Both sides settle, then their ticks alternate, so that a change in the machine's load
// reaches both alike. The benchmark's own time is the game tick's.
void GameTickBesidePhysicsStep(benchmark::State& state)
{
    isPaused = false;
    currentSpace = 0;
    systemManager manager(false);
    auto& game = static_cast<gameSystem&>(*manager.GetSystem("gameSystem"));
    manager.gameSystems = {&game};
    manager.state = managerState::Running;
    scene played = GameLevel();
    for (entity* e : played.list)
        game.AddEntity(e, 0);
    game.InitSpace(0); // set-up as a level load does it: the player's mailbox

    scene stepped = GameLevel();
    physicsStep step;
    silentOutlet outlet;

    side gameSide{
        "GameTick/B1", [&] { game.Update(); }, [&] { return game.physics->step.lastCounts.contacts; }, {}};
    side physicsSide{"PhysicsStep/B1",
                     [&] { step.Run(stepped.list, dt, outlet); },
                     [&] { return step.lastCounts.contacts; },
                     {}};
    for (int k = 0; k < cSettleSteps; ++k)
    {
        gameSide.tick();
        physicsSide.tick();
    }
    for (side* s : {&gameSide, &physicsSide})
        s->times.reserve(cTimedSteps);
    for (auto _ : state)
    {
        physicsSide.Run();
        state.SetIterationTime(gameSide.Run());
    }

    const result g = gameSide.Summary();
    const result p = physicsSide.Summary();
    Results().push_back(g);
    Results().push_back(p);
    state.counters["game_us"] = g.medianUs;
    state.counters["physics_us"] = p.medianUs;
    state.counters["ratio"] = p.medianUs > 0 ? g.medianUs / p.medianUs : 0.0;
    state.counters["contacts"] = g.contacts;
    state.counters["game_allocs"] = g.allocations;
    state.counters["physics_allocs"] = p.allocations;

    for (auto& entry : manager.systemsByName)
        entry.second->ClearSpace(0);
}

// The median over the repetitions of each run's median.
double MedianOfRuns(const std::string& name)
{
    std::vector<double> medians;
    for (const result& r : Results())
        if (r.name == name)
            medians.push_back(r.medianUs);
    if (medians.empty())
        return 0.0;
    std::sort(medians.begin(), medians.end());
    return medians[medians.size() / 2];
}

void PrintSummary()
{
    std::printf("\n%-16s %10s %10s %10s %9s %9s\n", "tick", "median us", "p95 us", "p99 us", "contacts",
                "allocs");
    for (const result& r : Results())
        std::printf("%-16s %10.1f %10.1f %10.1f %9.1f %9.1f\n", r.name.c_str(), r.medianUs, r.p95Us, r.p99Us,
                    r.contacts, r.allocations);
    const double game = MedianOfRuns("GameTick/B1");
    const double physics = MedianOfRuns("PhysicsStep/B1");
    if (physics > 0)
        std::printf(
            "median of the runs' medians: game tick %.1f us, physics step %.1f us; ratio %.2f (at most "
            "1.2 wanted)\n",
            game, physics, game / physics);
}

} // namespace

int main(int argc, char** argv)
{
    // The system manager starts the sound engine: no device is needed for a tick.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("GameTickBesidePhysicsStep/B1", GameTickBesidePhysicsStep)
        ->Iterations(cTimedSteps)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
