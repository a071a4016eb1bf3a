// A story level from the request to its first frame drawn, in the game as it runs: the
// real system manager with every game system, the graphics on a hidden 1280 x 720 window
// of the GL driver (run it with SDL_VIDEODRIVER=offscreen) and the sound on SDL's dummy
// output. Each iteration goes to the main menu (not timed), asks for the level, and times
// the load (read on the worker thread while the loading screen ticks, then the entities
// offered to every system) and then the main loop's passes until the first frame of the
// level was presented (glFinish waited for); beside it, in turns, RapidJSON alone reads
// and parses the level's entity files:
//   LevelToFirstFrame/<level>  load_ms, frame_ms (load to first present), total_ms,
//                              rapidjson_ms, ratio = total_ms / rapidjson_ms
// The level is shown once before the timing, so that its archetypes, textures and sheets
// are cached. On this machine the frames are the software rasteriser's, which dwarf the
// rest: frame_ms is one whole frame of the level (see bench/frame), and load_ms holds,
// besides reading the files (bench/levelload) and offering the entities to the systems,
// the loading screen's frame that the main loop was drawing when the worker finished
// (on a 64 x 48 window load_ms falls to under a millisecond, and frame_ms to the wait
// for the graphics' next 60 Hz step).
// Run the Release build from the repository root (it reads GameData):
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy <build>/bench/levelfirstframe
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/rapidjsonalone.h"
#include "engine/engine.h"
#include "engine/globals.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/levelloader.h"
#include "engine/mainwindow.h"
#include "engine/systemmanager.h"
#include "engine/windowglobals.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using clockType = std::chrono::steady_clock;
using finishFunction = void (*)();

const char* const kStoryLevels[] = {"New_Vexo_Level1", "New_Vexo_Level2", "New_Vexo_Level3",
                                    "Vexo_EndGameLvl"};

double Ms(clockType::time_point from, clockType::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program's window and systems, made once for every benchmark of the run (the
// graphics device outlives no window, and a second manager is refused).
struct game
{
    std::unique_ptr<systemManager> manager;
    finishFunction finish = nullptr;
    bool presented = false;
    std::string error;

    game()
    {
        setenv("POLVANE_NO_MESSAGE_BOX", "1", 0);
        InstallLevelLoader();
        SetDisplayFrequencySource([] { return 60; });
        if (!platform::StartVideo(error) || !platform::OpenMainWindow("Polvane", 0, 0, 1280, 720, error))
            return;
        mainWindow = platform::MainSdlWindow();
        UpdateWindowMetrics();
        ImGui::CreateContext();
        manager = std::make_unique<systemManager>(false);
        // Windowed, as the editor starts it: a full-screen swap chain would take the
        // display's size.
        SetEditorOptionQuery([] { return true; });
        manager->InitSystems();
        SetEditorOptionQuery([] { return false; });
        finish = reinterpret_cast<finishFunction>(SDL_GL_GetProcAddress("glFinish"));
        SetPresentedObserver([this] { presented = true; });
        manager->Update(); // the overlays and the first screen
    }

    ~game()
    {
        SetPresentedObserver(nullptr);
        if (manager)
            manager->Shutdown(ReleaseSharedObjects);
        manager.reset();
        if (ImGui::GetCurrentContext())
            ImGui::DestroyContext();
        platform::CloseMainWindow();
    }

    // Asks for the level and runs the loop until it is loaded.
    void Load(const std::string& level)
    {
        manager->ChangeLevel(level);
        while (manager->state.load() != managerState::Running || manager->currentLevel != level)
            manager->Update();
    }

    // Runs the loop until a frame is presented, and waits for the driver to draw it.
    void FirstFrame()
    {
        presented = false;
        while (!presented)
            manager->Update();
        if (finish)
            finish();
    }
};

game& Game()
{
    static game g;
    return g;
}

void LevelToFirstFrame(benchmark::State& state, const std::string& level)
{
    game& g = Game();
    if (!g.manager)
    {
        state.SkipWithError(("no window: " + g.error + " (set SDL_VIDEODRIVER=offscreen)").c_str());
        return;
    }
    const std::string folder = "GameData/Levels/" + level;
    const std::vector<std::string> files = ListFiles(folder);
    if (files.empty())
    {
        state.SkipWithError(("no entity files in " + folder + " (run from the repository root)").c_str());
        return;
    }
    // Once untimed, so that its archetypes, textures and sheets are cached as in a game
    // that has shown the level before.
    g.Load(level);
    g.FirstFrame();
    double load = 0.0, frame = 0.0, parser = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        g.Load("MainMenuWS");
        g.FirstFrame();
        state.ResumeTiming();

        const clockType::time_point request = clockType::now();
        g.Load(level);
        const clockType::time_point loaded = clockType::now();
        g.FirstFrame();
        const clockType::time_point drawn = clockType::now();
        load += Ms(request, loaded);
        frame += Ms(loaded, drawn);

        const clockType::time_point start = clockType::now();
        benchmark::DoNotOptimize(rapidjsonalone::ParseAll(folder, files));
        parser += Ms(start, clockType::now());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["frame_ms"] = frame / n;
    state.counters["total_ms"] = (load + frame) / n;
    state.counters["rapidjson_ms"] = parser / n;
    state.counters["ratio"] = parser > 0 ? (load + frame) / parser : 0.0;
}

const bool registered = []
{
    for (const char* level : kStoryLevels)
        benchmark::RegisterBenchmark(("LevelToFirstFrame/" + std::string(level)).c_str(),
                                     [level](benchmark::State& state) { LevelToFirstFrame(state, level); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

} // namespace
