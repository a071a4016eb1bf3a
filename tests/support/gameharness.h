#pragma once
// The game, headless, for gameplay and editor tests: the real system manager with every
// real system in both lists, the graphics on a small hidden window (SDL's offscreen
// driver under ctest), the sound system rendering through the sound layer's manual output
// (the harness mixes 1/120 s of sound per tick), and a temporary GameData per harness.
//
// Use:
//   gameharness::gameHarness game;               // or gameHarness game({.editor = true})
//   game.Write("GameData/Levels/Box/box.json", R"({"name": "box", ...})");
//   game.Write("GameData/Ents/Crate.json", ...); // archetypes
//   game.LoadLevel("Box", 10);                   // starts on first use, loads, 10 ticks
//   game.KeyDown('D'); game.Tick(5); game.KeyUp('D');
//   transform* t = game.Get<transform>("box", ct::transform);
//
// The GameData is a fresh working directory holding levels.json (the options' levels,
// SplashScreen first), an empty file in every overlay folder and in each listed level's
// folder, and links to the repository's shader programs, shader data, images and sound
// banks (with the editor, which saves into them, the shader data and the bundled game's
// levels, archetypes and level list are copies). Tests write their level and archetype files before the first
// LoadLevel or Start; later files are read on the next load that needs them.
//
// A tick is one main-loop iteration after 1/120 s of the fake clock: the game system then
// steps once (the graphics and sound systems every other tick, at 60 Hz). An iteration
// that loads a requested level steps nothing, and its time is made up by two steps on the
// next one, as the real loop does. Input goes the way the player's does: key and mouse
// window messages into the window's message queue, which the active input system pumps
// one message per tick, and the pad through a fake pad reading. The window's focus is a
// flag the test sets. Every Trace report is captured (with its level and category)
// instead of being shown or logged.
//
// With the editor, each editor tick is one Dear ImGui frame on the harness's context,
// drawn by ImGui's GL renderer on the graphics' offscreen context; Editor() reaches the
// editor system, and Pass() lets editor time go by without the ticks.
//
// Harnesses may follow one another in one test binary; each restores the globals it set
// (entities, spaces, level list, pause, input state, clock, pad, focus, editor option,
// reports). Story levels load on the worker thread as in the game; avoid their names
// unless that is what is tested. Only one harness may exist at a time.
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/systemmanager.h"
#include "platform/gamepad/gamepad.h"

#include <memory>
#include <string>
#include <vector>

class gameSystem;
class levelEditorSystem;
class soundSystem;
struct ImGuiContext;

namespace gameharness
{

struct options
{
    // As with --editor: the editor list is active from the start and F5 switches lists.
    bool editor = false;
    // levels.json's levels, in order (SplashScreen, where the manager starts, comes first
    // when it is missing). Levels outside the list load all the same.
    std::vector<std::string> levels = {"SplashScreen", "MainMenuWS", "Level"};
    int windowWidth = 64;
    int windowHeight = 48;
    // The repository's own game instead of the test's files: levels.json, every level
    // folder, the archetypes and the sprite sheets are linked, read only (`levels` and
    // Write must then be left alone, as a write would land in the repository).
    bool bundledGame = false;
};

struct report
{
    int level = 0;
    std::string message;
    std::string category;
};

// The file text of an entity of that name (and archetype "Body") with a transform at
// (x, y) and a unit-square body, dynamic (it falls) or static.
std::string BodyJson(const std::string& name, float x, float y, bool dynamic = true);

class gameHarness
{
public:
    explicit gameHarness(const options& settings = {});
    ~gameHarness();
    gameHarness(const gameHarness&) = delete;
    gameHarness& operator=(const gameHarness&) = delete;

    // Writes a file under the working directory ("GameData/Levels/Box/box.json").
    void Write(const std::string& path, const std::string& text) const;

    // Opens the window and builds and initialises the systems; the first LoadLevel does it
    // when a test has not.
    void Start();

    // Loads the level (the first load also loads the overlays), settles every system's
    // clock, then runs `ticks` ticks. The level is current afterwards unless a tick
    // changed it.
    void LoadLevel(const std::string& name, int ticks = 0);

    // `count` ticks.
    void Tick(int count = 1);
    // Moves the fake clock on by that much without a tick: the next tick's systems see
    // it as their step (a system's step holds at most about two seconds).
    void Pass(double seconds);

    // Input, queued in order; each message is pumped on a later tick (one per tick).
    void KeyDown(int64_t keyCode);
    void KeyUp(int64_t keyCode);
    // Typed text: one character message per byte (ASCII).
    void TypeText(const std::string& text);
    // Client-area position in pixels.
    void MouseMove(int x, int y);
    // 0 left, 1 right, 2 middle, at the last mouse position.
    void MouseButton(int button, bool down);
    // The pad read from the next poll on (connected), or no pad at all.
    void SetPad(const platform::padGamepad& pad);
    void UnplugPad();
    // Whether the main window counts as active (it is at the start).
    void SetWindowActive(bool active);
    // How many window messages still wait to be pumped.
    size_t PendingInput() const;

    // The first entity of the space with that name, or null (a test failure is added).
    entity* Find(const std::string& name, int space = 0) const;
    // The entity's component under `key` as T, or null.
    template <typename T> T* Get(const std::string& name, std::string_view key, int space = 0) const
    {
        entity* e = Find(name, space);
        return e ? e->Get<T>(key) : nullptr;
    }

    systemManager& Manager() const { return *manager; }
    gameSystem& Game() const;
    soundSystem& Sound() const;
    // The editor system (an editor harness only).
    levelEditorSystem& Editor() const;
    // The current screen as the game sees it (the overlay while paused, else the level).
    std::string CurrentScreen() const;

    // Every report so far, and those of level 0 (the ones that would show a box).
    const std::vector<report>& Reports() const { return reports; }
    std::vector<std::string> ErrorTexts() const;

    // Iterations run since the harness started (loads included).
    int ticks = 0;

private:
    struct world;
    void SettleClocks();

    options settings;
    std::unique_ptr<world> state;
    std::unique_ptr<systemManager> manager;
    soundSystem* sound = nullptr;
    ImGuiContext* imgui = nullptr;
    bool windowOpen = false;
    bool windowActive = true;
    bool padConnected = false;
    platform::padGamepad pad;
    int mouseX = 0;
    int mouseY = 0;
    std::vector<report> reports;
};

} // namespace gameharness
