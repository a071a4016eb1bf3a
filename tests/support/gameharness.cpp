/*
 * Runs the engine inside a test process by swapping its outside inputs for ones a test can steer:
 * the clock, window focus, pad, trace reports, sound output and data folder. The constructor
 * resets globals and prepares the working directory; Start installs the sources, opens the window
 * and initialises the systems, and both LoadLevel and Tick call it. Input calls post window
 * messages or change fields that the installed lambdas read, so the game reacts only when the
 * manager's Update next runs.
 */
#include "tests/support/gameharness.h"

#include "engine/engine.h"
#include "engine/entitylists.h"
#include "engine/levelloader.h"
#include "engine/mainwindow.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/systems/soundsystem.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"
#include "tests/engine/input/inputworld.h"
#include "tests/engine/leveltestsupport.h"
#include "tests/engine/systemprobes.h"
#include "tests/platform/gpu/gputestsupport.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef POLVANE_SOURCE_DIR
#define POLVANE_SOURCE_DIR "."
#endif

namespace gameharness
{

namespace
{
// 1/120 s in nanoseconds, rounded down: 120 ticks add 999,999,960 ns, 40 ns short of a second.
constexpr int64_t tickNs = 8'333'333;

// What the tests read from the repository as it is; they never write there.
const char* const sharedData[] = {"GameData/CompiledShaders", "GameData/ShaderData", "GameData/Sound",
                                  "GameData/Assets/Art/Images"};
// What the bundled game adds to it.
const char* const bundledData[] = {"GameData/levels.json", "GameData/Levels", "GameData/Ents",
                                   "GameData/Assets/Art/AnimationJSON"};
// Of those, what the editor writes into.
const std::string_view editorWrites[] = {"GameData/ShaderData", "GameData/levels.json", "GameData/Levels",
                                         "GameData/Ents"};
} // namespace

// The name goes into the JSON as it is, so it must hold no quote, backslash or control character.
// std::to_string writes six decimals, so a y of 5 becomes 5.000000.
std::string BodyJson(const std::string& name, float x, float y, bool dynamic)
{
    return R"({"name": ")" + name + R"(", "archetype": "Body",
    "ct_transform": {"pos": {"x": )" +
           std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "z": 0, "w": 0},
                     "scl": {"x": 1, "y": 1, "z": 1, "w": 1}, "rot": 0, "coordSystem": 0},
    "ct_physics": {"ct_rigidBody": {}, "isStatic": )" +
           (dynamic ? "false" : "true") + R"(,
                   "ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [
        {"x": -0.5, "y": 0.5}, {"x": -0.5, "y": -0.5}, {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}]}}})";
}

// Declared in order of set-up: the globals are cleaned first and restored last.
struct gameHarness::world
{
    probes::cleanGlobals globals;
    leveltest::gameDataTree tree;
    probes::fakeClock clock;
};

gameHarness::gameHarness(const options& given) : settings(given)
{
    // A list that already names SplashScreen keeps its order; {"Level"} becomes {"SplashScreen",
    // "Level"}.
    if (std::find(settings.levels.begin(), settings.levels.end(), "SplashScreen") == settings.levels.end())
        settings.levels.insert(settings.levels.begin(), "SplashScreen");
    inputtest::ResetInputGlobals();
    // Has to come before the links: their paths are relative and must land in the temporary
    // working directory.
    state = std::make_unique<world>();
    // The bundled game brings its own level list and folders, and a link cannot be created where a
    // file already exists.
    if (!settings.bundledGame)
        state->tree.Standard(settings.levels);
    const std::filesystem::path repository = POLVANE_SOURCE_DIR;
    const auto link = [&repository, editor = settings.editor](const char* path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A relative symlink target would be resolved from the link's own folder, so the target is
        // made absolute.
        const std::filesystem::path target = std::filesystem::absolute(repository / path);
        // The editor saves levels, archetypes, the level list and the shader parameters:
        // it gets copies, never the repository's files.
        if (editor && std::find(std::begin(editorWrites), std::end(editorWrites), std::string_view(path)) !=
                          std::end(editorWrites))
            std::filesystem::copy(target, path, std::filesystem::copy_options::recursive);
        else if (std::filesystem::is_directory(target))
            std::filesystem::create_directory_symlink(target, path);
        else
            std::filesystem::create_symlink(target, path);
    };
    for (const char* path : sharedData)
        link(path);
    if (settings.bundledGame)
        for (const char* path : bundledData)
            link(path);
}

// The systems go while the ImGui context and the window still exist. The trace diverter stays
// until they are gone, so reports made during shutdown are still captured. The world goes last,
// after the resets above it.
gameHarness::~gameHarness()
{
    // The manager is null when Start never ran or could not open the window; the remaining
    // clean-up applies all the same.
    if (manager)
        manager->Shutdown(ReleaseSharedObjects);
    manager.reset();
    SetThreadTraceDiverter(nullptr);
    if (imgui)
        ImGui::DestroyContext(imgui);
    if (windowOpen)
        platform::CloseMainWindow();
    mainWindow = nullptr;
    clientSize = {};
    windowSize = {};
    windowPosition = {-5, 10};
    platform::SetWindowActiveSource(nullptr);
    SetDisplayFrequencySource(nullptr);
    inputtest::ResetInputGlobals();
    state.reset();
}

void gameHarness::Write(const std::string& path, const std::string& text) const
{
    state->tree.Write(path, text);
}

// Does nothing once the manager exists. ASSERT_TRUE returns from this function only, so after a
// failed window start the manager stays null, callers have to test for it, and the next call tries
// again.
void gameHarness::Start()
{
    if (manager)
        return;
    SetThreadTraceDiverter(
        [this](int level, const std::string& message, const std::string& category) {
            reports.push_back({level, message, category});
        });
    SetDisplayFrequencySource([] { return 60; });
    SetEditorOptionQuery([editor = settings.editor] { return editor; });
    platform::SetWindowActiveSource([this] { return windowActive; });
    platform::SetGamepadSource(
        [this](uint32_t index, platform::padState& out)
        {
            // Only index 0 can be connected; for other indices `out` is left untouched.
            if (index != 0 || !padConnected)
                return false;
            out.gamepad = pad;
            return true;
        });

    // The software rasteriser's worker threads cost far more than they save on a window
    // this small, and many test processes run at once.
    setenv("LP_NUM_THREADS", "0", 0);
    gputest::KeepDriverLoaded();
    std::string error;
    // OpenMainWindow is skipped when StartVideo fails, so `error` keeps the first cause.
    windowOpen =
        platform::StartVideo(error) &&
        platform::OpenMainWindow("Polvane", 0, 0, settings.windowWidth, settings.windowHeight, error);
    ASSERT_TRUE(windowOpen) << error;
    mainWindow = platform::MainSdlWindow();
    UpdateWindowMetrics();
    // If the metrics left the width at zero, the requested size stands in, 64 by 48 by default.
    if (clientSize.width == 0)
        clientSize = {settings.windowWidth, settings.windowHeight};
    imgui = ImGui::CreateContext();

    manager = std::make_unique<systemManager>(settings.editor);
    // The sound the tests hear is the mix the harness renders.
    auto manual = std::make_unique<soundSystem>(platform::audio::OutputType::Manual);
    sound = manual.get();
    // The lists hold plain pointers to systems that systemsByName owns. They are redirected before
    // the slot is assigned: afterwards slot.get() would return the new system, and the lists would
    // keep pointers to the destroyed one.
    auto& slot = manager->systemsByName.at("soundSystem");
    for (auto* list : manager->systemLists)
        std::replace(list->begin(), list->end(), slot.get(), static_cast<entitySystem*>(sound));
    slot = std::move(manual);

    // The graphics start windowed in either mode: a full-screen swap chain would take the
    // whole display's size.
    for (auto& [name, system] : manager->systemsByName)
    {
        if (name == "Graphics System")
        {
            // The query answers true for this one Init and is then put back, so the other systems
            // see the harness's real mode.
            SetEditorOptionQuery([] { return true; });
            system->Init();
            SetEditorOptionQuery([editor = settings.editor] { return editor; });
        }
        else
            system->Init();
    }
}

// Drops time that went by before the load, for instance through Pass, so the first tick afterwards
// does not have to catch up on it.
void gameHarness::SettleClocks()
{
    const int64_t now = SteadyClockNs();
    for (auto& entry : manager->systemsByName)
    {
        entry.second->lastTimeNs = now;
        entry.second->elapsedNs = 0;
    }
}

void gameHarness::LoadLevel(const std::string& name, int count)
{
    Start();
    if (!manager)
        return;
    // Before the first load it is enough to set the current level, which the Update below then
    // loads; later loads are requested through ChangeLevel.
    if (manager->state.load() == managerState::Start)
        manager->currentLevel = name;
    else
    {
        if (manager->state.load() == managerState::LevelChangeRequested)
            manager->Update(); // the change a tick asked for comes first
        manager->ChangeLevel(name);
    }
    // The clock is not advanced for this Update, so the load itself takes no simulated time.
    manager->Update();
    EXPECT_EQ(manager->state.load(), managerState::Running) << "loading " << name;
    SettleClocks();
    Tick(count);
}

void gameHarness::Tick(int count)
{
    Start();
    if (!manager)
        return;
    std::vector<float> mix;
    platform::audio::System* studio = sound ? sound->GetStudioSystem() : nullptr;
    // At 48,000 Hz this gives 400 frames a tick and a buffer of 800 floats, two per frame. Without
    // a sound system the ticks still run and nothing is rendered.
    const int frames = studio ? studio->getSampleRate() / 120 : 0;
    for (int i = 0; i < count; ++i)
    {
        // Time moves before Update, so the systems find a whole tick elapsed when they look at the
        // clock.
        state->clock.Advance(tickNs);
        manager->Update();
        ++ticks;
        if (studio && studio->getOutputInUse() == platform::audio::OutputType::Manual)
        {
            mix.resize(static_cast<size_t>(frames) * 2);
            studio->render(mix.data(), frames);
        }
    }
}

void gameHarness::Pass(double seconds)
{
    // Fractions of a nanosecond are cut off; 0.5 becomes 500,000,000 ns.
    state->clock.Advance(static_cast<int64_t>(seconds * 1e9));
}

void gameHarness::KeyDown(int64_t keyCode)
{
    platform::PostWindowMessage({platform::WM_KEYDOWN, static_cast<uint64_t>(keyCode), 0});
}

void gameHarness::KeyUp(int64_t keyCode)
{
    platform::PostWindowMessage({platform::WM_KEYUP, static_cast<uint64_t>(keyCode), 0});
}

void gameHarness::TypeText(const std::string& text)
{
    // The cast keeps bytes from 128 up positive: 0xE9 is sent as 233, where a signed char would be
    // sign-extended into a huge 64-bit value.
    for (const char c : text)
        platform::PostWindowMessage({platform::WM_CHAR, static_cast<unsigned char>(c), 0});
}

void gameHarness::MouseMove(int x, int y)
{
    // Stored at once, so a MouseButton call made right after carries the new point although the
    // move message is still waiting.
    mouseX = x;
    mouseY = y;
    platform::PostWindowMessage({platform::WM_MOUSEMOVE, 0, platform::PackPoint(x, y)});
}

void gameHarness::MouseButton(int button, bool down)
{
    // Indexed by button, then by up or down: pressing button 1 picks messages[1][1],
    // WM_RBUTTONDOWN. Other button numbers post nothing.
    static const uint32_t messages[3][2] = {{platform::WM_LBUTTONUP, platform::WM_LBUTTONDOWN},
                                            {platform::WM_RBUTTONUP, platform::WM_RBUTTONDOWN},
                                            {platform::WM_MBUTTONUP, platform::WM_MBUTTONDOWN}};
    if (button < 0 || button > 2)
        return;
    platform::PostWindowMessage({messages[button][down ? 1 : 0], 0, platform::PackPoint(mouseX, mouseY)});
}

void gameHarness::SetPad(const platform::padGamepad& reading)
{
    // Not queued like the keys: the whole reading replaces the last one and answers every poll
    // until SetPad or UnplugPad changes it.
    pad = reading;
    padConnected = true;
}

void gameHarness::UnplugPad()
{
    pad = {};
    padConnected = false;
}

void gameHarness::SetWindowActive(bool active)
{
    windowActive = active;
}

size_t gameHarness::PendingInput() const
{
    return platform::PendingWindowMessages();
}

entity* gameHarness::Find(const std::string& name, int space) const
{
    // The expectation is not fatal, so the test goes on and the caller must check for null.
    entity* e = FindEntityByName(name, space);
    EXPECT_NE(e, nullptr) << "no entity \"" << name << "\" in space " << space;
    return e;
}

gameSystem& gameHarness::Game() const
{
    // Needs an earlier Start or LoadLevel, as the manager is null until then; Editor and Sound
    // have the same precondition.
    return static_cast<gameSystem&>(*manager->GetSystem("gameSystem"));
}

levelEditorSystem& gameHarness::Editor() const
{
    return static_cast<levelEditorSystem&>(*manager->GetSystem("levelEditorSystem"));
}

soundSystem& gameHarness::Sound() const
{
    return *sound;
}

std::string gameHarness::CurrentScreen() const
{
    return isPaused ? Levels().CurrentOverlay() : Levels().CurrentLevel();
}

std::vector<std::string> gameHarness::ErrorTexts() const
{
    std::vector<std::string> texts;
    // Copies the texts in the order they were reported, so later ticks do not change a list
    // already returned.
    for (const report& r : reports)
        if (r.level == 0)
            texts.push_back(r.message);
    return texts;
}

} // namespace gameharness
