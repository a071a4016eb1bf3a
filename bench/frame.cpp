// One whole graphics frame of a bundled level at 800 x 600, drawn by the real graphics
// system on a hidden window and waited for (glFinish), so that the figure holds the GL
// driver's work as well as ours:
//   Frame/SplashScreen  two images and a line of text
//   Frame/MagnetDemo    two magnets with their fields and lines, a wall they warp, a
//                       blooming pickup and a hue change over the screen
// On this machine's software rasteriser the figures compare levels and catch a pass
// added or made dearer; they say little about a real GPU.
// Run the Release build from the repository root (it reads GameData):
//   SDL_VIDEODRIVER=offscreen <build>/bench/frame --benchmark_repetitions=9
// with the median as the figure to use.
#include "engine/globals.h"
#include "engine/levelloader.h"
#include "engine/systems/graphicssystem.h"
#include "engine/windowglobals.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;

using finishFunction = void (*)();

void Frame(benchmark::State& state, const std::string& level)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("frame benchmark", 0, 0, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        state.SkipWithError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }

    clientSize = {kWidth, kHeight};
    currentSpace = 0;
    isPaused = false;
    SetEditorOptionQuery([] { return true; }); // windowed: fullscreen would take the display's size
    {
        graphicsSystem graphics;
        graphics.InitOnWindow(window);
        auto finish = reinterpret_cast<finishFunction>(SDL_GL_GetProcAddress("glFinish"));

        std::vector<std::unique_ptr<entity>> entities = ReadEntitiesFromDirectory("GameData/Levels/" + level);
        if (entities.empty())
            state.SkipWithError(("no entities in GameData/Levels/" + level + "; run from the repository root").c_str());
        for (auto& e : entities)
        {
            graphics.AddEntity(e.get(), 0);
            graphics.SetupEntity(e.get());
        }

        // The first frames compile what the driver compiles lazily.
        for (int i = 0; i < 3; ++i)
        {
            graphics.Update();
            graphics.PostUpdate();
        }
        if (finish)
            finish();

        for (auto _ : state)
        {
            graphics.Update();
            graphics.PostUpdate();
            if (finish)
                finish();
        }
        state.counters["entities"] = static_cast<double>(entities.size());

        graphics.ReleaseGraphics();
    }
    SetEditorOptionQuery(nullptr);
    clientSize = {};
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

BENCHMARK_CAPTURE(Frame, SplashScreen, std::string("SplashScreen"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, MagnetDemo, std::string("MagnetDemo"))->Unit(benchmark::kMillisecond);
