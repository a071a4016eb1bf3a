// One whole graphics frame of each level of the level list ("GameData/levels.json"), drawn
// by the real graphics system on a hidden window, presented and waited for (glFinish),
// so that the figure holds the GL driver's work as well as ours, at 800 x 600 and at
// 1280 x 720:
//   Frame/<level>/<width>x<height>   frame_ms, floor_ms and ratio = frame_ms / floor_ms
// The floor is measured beside every frame in the same window, on the same driver: a
// bare clear of the back buffer (an RGBA8 target, through a framebuffer), its blit onto
// the window, the swap and glFinish, which is all a frame that draws nothing costs. The
// ratio says how many such frames the level's pass chain costs, whatever the machine's
// load; a level whose directory holds no entity is reported and skipped.
// On this machine's software rasteriser the figures compare levels and catch a pass
// added or made dearer; they say little about a real GPU.
// Run the Release build from the repository root (it reads GameData):
//   SDL_VIDEODRIVER=offscreen <build>/bench/frame --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true
// with the medians as the figures to use. Leave it free to use every core (no taskset to
// one): the software rasteriser draws with threads of its own, and on one core the
// full-screen passes of the menu screens cost three times what they do in the game.
#include "engine/globals.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/jsonfile.h"
#include "engine/levelloader.h"
#include "engine/systems/graphicssystem.h"
#include "engine/windowglobals.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

using finishFunction = void (*)();
using clockType = std::chrono::steady_clock;

struct frameSize
{
    int width;
    int height;
};

constexpr frameSize kSizes[] = {{800, 600}, {1280, 720}};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Seconds that `work` took, waited for.
template <typename Work> double Timed(finishFunction finish, Work&& work)
{
    const clockType::time_point start = clockType::now();
    work();
    if (finish)
        finish();
    return std::chrono::duration<double>(clockType::now() - start).count();
}

void Frame(benchmark::State& state, const std::string& level, frameSize size)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("frame benchmark", 0, 0, size.width, size.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        state.SkipWithError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }

    clientSize = {size.width, size.height};
    currentSpace = 0;
    isPaused = false;
    SetEditorOptionQuery([] { return true; }); // windowed: fullscreen would take the display's size
    {
        graphicsSystem graphics;
        graphics.InitOnWindow(window);
        auto finish = reinterpret_cast<finishFunction>(SDL_GL_GetProcAddress("glFinish"));

        std::vector<std::unique_ptr<entity>> entities = ReadEntitiesFromDirectory("GameData/Levels/" + level);
        if (entities.empty())
            state.SkipWithError(
                ("no entities in GameData/Levels/" + level + "; run from the repository root").c_str());
        for (auto& e : entities)
        {
            graphics.AddEntity(e.get(), 0);
            graphics.SetupEntity(e.get());
        }

        auto whole = [&]
        {
            graphics.Update();
            graphics.PostUpdate();
            if (swapChain)
                swapChain->Present(0, 0);
        };
        auto bare = [&]
        {
            const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (d3dContext && backBufferView)
                d3dContext->ClearRenderTargetView(backBufferView.get(), black);
            if (swapChain)
                swapChain->Present(0, 0);
        };

        // The first frames compile what the driver compiles lazily.
        for (int i = 0; i < 3; ++i)
        {
            Timed(finish, whole);
            Timed(finish, bare);
        }

        std::vector<double> frames, floors;
        for (auto _ : state)
        {
            const double frame = Timed(finish, whole);
            state.SetIterationTime(frame);
            frames.push_back(frame);
            floors.push_back(Timed(finish, bare));
        }
        const double frameMs = 1e3 * Median(frames);
        const double floorMs = 1e3 * Median(floors);
        state.counters["entities"] = static_cast<double>(entities.size());
        state.counters["frame_ms"] = frameMs;
        state.counters["floor_ms"] = floorMs;
        state.counters["ratio"] = floorMs > 0.0 ? frameMs / floorMs : 0.0;

        graphics.ReleaseGraphics();
    }
    SetEditorOptionQuery(nullptr);
    clientSize = {};
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The level list as the game reads it; the two bundled levels when it cannot be read.
std::vector<std::string> ListedLevels()
{
    std::vector<std::string> levels;
    rapidjson::Document document;
    if (ReadJsonFile("GameData/levels.json", document) == JsonFileStatus::Ok && document.IsObject())
        if (auto found = document.FindMember("levels");
            found != document.MemberEnd() && found->value.IsArray())
            for (const auto& name : found->value.GetArray())
                if (name.IsString())
                    levels.emplace_back(name.GetString());
    if (levels.empty())
        levels = {"SplashScreen", "MagnetDemo"};
    return levels;
}

const bool registered = []
{
    for (const std::string& level : ListedLevels())
        for (const frameSize& size : kSizes)
            benchmark::RegisterBenchmark(
                ("Frame/" + level + "/" + std::to_string(size.width) + "x" + std::to_string(size.height))
                    .c_str(),
                [level, size](benchmark::State& state) { Frame(state, level, size); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
