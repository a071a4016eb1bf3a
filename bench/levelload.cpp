// A story level's files read into entities by the level loader, beside the same files
// only read and parsed by RapidJSON, in one run:
//   LevelLoad/<level>   loader_ms, rapidjson_ms and ratio = loader_ms / rapidjson_ms
//                       with the archetype cache filled, as it is once a level that
//                       uses the archetypes was loaded (the RapidJSON side reads the
//                       level's entity files);
//                       cold_loader_ms, cold_rapidjson_ms and cold_ratio with the cache
//                       empty, as at the first level that uses them: the loader then also
//                       looks through every archetype file, and the RapidJSON side reads
//                       and parses each of those once as well.
// Both sides read every entity file of the level's folder from disk; the loader also
// lists the folder, copies each entity's archetype and builds every component (sprite
// sheets, which stay cached in the process, are read in the first pass only). It covers
// the level's files up to its entities: not the systems taking the entities in nor the
// first frame drawn (see bench/frame for a frame). The sides are timed in turns within
// each iteration, so a change in the machine's load falls on both.
// Run the Release build from the repository root (it reads GameData):
//   <build>/bench/levelload --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "bench/rapidjsonalone.h"
#include "engine/entarchetypefactory.h"
#include "engine/levelloader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using clockType = std::chrono::steady_clock;

const char* const kStoryLevels[] = {"New_Vexo_Level1", "New_Vexo_Level2", "New_Vexo_Level3",
                                    "Vexo_EndGameLvl"};

void LevelLoad(benchmark::State& state, const std::string& level)
{
    InstallLevelLoader();
    const std::string folder = "GameData/Levels/" + level;
    const std::vector<std::string> files = ListFiles(folder);
    if (files.empty() || ReadEntitiesFromDirectory(folder).size() != files.size())
    {
        state.SkipWithError(("no entity files in " + folder + " (run from the repository root)").c_str());
        return;
    }
    const std::string archetypeFolder = "GameData/Ents";
    const std::vector<std::string> archetypeFiles = ListFiles(archetypeFolder);
    double loader = 0.0, parser = 0.0, coldLoader = 0.0, coldParser = 0.0;
    for (auto _ : state)
    {
        clockType::time_point start = clockType::now();
        auto entities = ReadEntitiesFromDirectory(folder);
        benchmark::DoNotOptimize(entities.data());
        loader += std::chrono::duration<double, std::milli>(clockType::now() - start).count();
        entities.clear();

        start = clockType::now();
        benchmark::DoNotOptimize(rapidjsonalone::ParseAll(folder, files));
        parser += std::chrono::duration<double, std::milli>(clockType::now() - start).count();

        entArcheTypeFactory.Clear();
        start = clockType::now();
        entities = ReadEntitiesFromDirectory(folder);
        benchmark::DoNotOptimize(entities.data());
        coldLoader += std::chrono::duration<double, std::milli>(clockType::now() - start).count();
        entities.clear();

        start = clockType::now();
        benchmark::DoNotOptimize(rapidjsonalone::ParseAll(folder, files) +
                                 rapidjsonalone::ParseAll(archetypeFolder, archetypeFiles));
        coldParser += std::chrono::duration<double, std::milli>(clockType::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["loader_ms"] = loader / n;
    state.counters["rapidjson_ms"] = parser / n;
    state.counters["ratio"] = parser > 0 ? loader / parser : 0.0;
    state.counters["cold_loader_ms"] = coldLoader / n;
    state.counters["cold_rapidjson_ms"] = coldParser / n;
    state.counters["cold_ratio"] = coldParser > 0 ? coldLoader / coldParser : 0.0;
    state.counters["files"] = static_cast<double>(files.size());
}

const bool registered = []
{
    for (const char* level : kStoryLevels)
        benchmark::RegisterBenchmark(("LevelLoad/" + std::string(level)).c_str(),
                                     [level](benchmark::State& state) { LevelLoad(state, level); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
