// The editor system in the headless editor: its frame over real ImGui frames drawn by the
// GL renderer, the shortcuts and the camera from scripted window messages, the autosave
// under the fake clock, and F5 between editing and playing.
#include "engine/component/sound/sound.h"
#include "engine/editor/imguibinding.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/lvlmngr.h"
#include "engine/systems/leveleditorsystem.h"
#include "platform/window/messagequeue.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/editor/editortestsupport.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// Each test gets its own harness and a level folder with two entities, written in the constructor
// because the files must exist before a test body calls LoadLevel. The tests edit transforms in
// memory and use SavedX to see what reached the disk.
struct EditorSystemTest : ::testing::Test
{
    gameharness::gameHarness game{EditorOptions()};

    EditorSystemTest()
    {
        game.Write("GameData/Levels/Level/box.json", PlacedJson("box", 1));
        game.Write("GameData/Levels/Level/lamp.json", PlacedJson("lamp", 2));
    }
    void Drain() { editortest::Drain(game); }
    // Finds the first "x" in the entity's file and parses the number after it. The search text is
    // five characters long, so at + 5 lands on the first digit, and std::stof stops at the comma
    // that follows: "x": 7.5, gives 7.5. It holds only while the position's x comes first in the
    // file. A file without one gives -1000, a value that no test expects.
    float SavedX(const std::string& name)
    {
        const std::string text = Read("GameData/Levels/Level/" + name + ".json");
        const size_t at = text.find("\"x\": ");
        return at == std::string::npos ? -1000.0f : std::stof(text.substr(at + 5));
    }
};
} // namespace

TEST_F(EditorSystemTest, KeysReachImGuiByVirtualKeyCodeAndEveryFrameHasAStep)
{
    game.LoadLevel("Level", 1);
    game.KeyDown(vk::control);
    game.KeyDown(vk::shift);
    Drain();
    const ImGuiIO& io = ImGui::GetIO();
    // KeysDown is indexed by the platform's virtual key codes, so KeyMap has to translate ImGui's
    // own keys, such as Delete, into the same codes.
    EXPECT_TRUE(io.KeysDown[vk::control]);
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyShift);
    EXPECT_FALSE(io.KeyAlt);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Delete], vk::del);
    EXPECT_EQ(io.KeyRepeatDelay, 0.25f);
    // Two loop iterations at one instant: ImGui still gets a step above zero.
    game.Manager().Update();
    game.Manager().Update();
    // ImGui asserts on a DeltaTime of zero once its first frame is past, so the editor cannot hand
    // it the clock's difference unchanged.
    EXPECT_GT(io.DeltaTime, 0.0f);
    game.KeyUp(vk::control);
    game.KeyUp(vk::shift);
    Drain();
    EXPECT_FALSE(io.KeyCtrl);
}

TEST_F(EditorSystemTest, EveryWindowIsDrawnWithTheSelectionAndTheMenusOpen)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    // The selection holds indices into the entity list, not names or pointers, so the box has to
    // be looked up after the load.
    editor.selection = {static_cast<uint32_t>(ActiveIndex(editor, "box"))};
    editor.shaderGlobalsOpen = true;
    // ImGui tests the cursor against windows laid out in earlier frames, so the menu bar must have
    // been drawn before the click.
    game.Tick(3);
    // A click on "File" in the menu bar opens it; the frames go on drawing it.
    game.MouseMove(14, 8);
    game.MouseButton(0, true);
    game.MouseButton(0, false);
    Drain();
    game.Tick(3);
    EXPECT_TRUE(editor.shaderGlobalsOpen);
    // FindWindowByName gives null until a window of that name has been begun once, so a non-null
    // result proves that the editor submitted it.
    EXPECT_NE(ImGui::FindWindowByName("Hierarchy"), nullptr);
    EXPECT_NE(ImGui::FindWindowByName("Selected Entity"), nullptr);
    EXPECT_NE(ImGui::FindWindowByName("Shader Global Parameters"), nullptr);
    // The two flags make ImGui ignore the id and the popup level, so the open menu need not be
    // named.
    EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
    EXPECT_TRUE(game.ErrorTexts().empty());
}

TEST_F(EditorSystemTest, AutosaveAfterFiveMinutesOfEditorTime)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    game.Get<transform>("box", "ct_transform")->position.x = 5.0f;
    // Editor time in ticks of at most two seconds each (a tick counts no more than about
    // two seconds of the clock).
    const auto spend = [&](double seconds)
    {
        for (; seconds > 1e-9; seconds -= std::min(seconds, 2.0))
        {
            // The tick itself adds the missing 1/120 s, so each pass of the loop spends exactly
            // its share. 299 s become 149 steps of two seconds and one of one second. The 1e-9
            // bound stops a rounding remainder from costing another tick.
            game.Pass(std::min(seconds, 2.0) - 1.0 / 120);
            game.Tick();
        }
    };
    editor.autosaveTimer = 0.0f;
    // With the file gone, its existence later can only come from a new save.
    fs::remove("GameData/Levels/Level/box.json");
    spend(299.0);
    EXPECT_NEAR(editor.autosaveTimer, 299.0f, 0.05f);
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/box.json"));
    spend(2.0); // crosses 300 s in its last tick
    EXPECT_EQ(SavedX("box"), 5.0f);
    // 299 + 2 = 301 passes the limit of 300. A timer that was not restarted would stand near 301
    // here.
    EXPECT_LT(editor.autosaveTimer, 2.0f);
    // F5 and "Save Level" do not restart it; another five minutes do.
    editor.SaveLevel();
    // SaveLevel has just written the file, so it is removed after that call and not before.
    fs::remove("GameData/Levels/Level/box.json");
    // The timer stood below 2, so 290 more seconds leave it below 292 and nothing is saved. The
    // next 12 bring it to at least 302, past the limit even if it had started from zero.
    spend(290.0);
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/box.json"));
    spend(12.0);
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/box.json"));
}

TEST_F(EditorSystemTest, CtrlSSavesEveryFrameItIsHeld)
{
    game.LoadLevel("Level", 1);
    // A value well above one frame's time, so that a restart of the timer by the shortcut can be
    // told from its normal counting.
    game.Editor().autosaveTimer = 10.0f;
    game.KeyDown(vk::control);
    game.KeyDown('S');
    Drain();
    for (int frame = 0; frame < 3; ++frame)
    {
        // Removing the file in each pass makes each single tick prove its own save.
        fs::remove("GameData/Levels/Level/lamp.json");
        game.Tick();
        EXPECT_TRUE(fs::exists("GameData/Levels/Level/lamp.json")) << frame;
        EXPECT_LT(game.Editor().autosaveTimer, 0.1f);
    }
    game.KeyUp('S');
    Drain();
    // Control is still down, so this also shows that Control without S saves nothing. The file is
    // removed after the release has been drained, so a save made until then does not count.
    fs::remove("GameData/Levels/Level/lamp.json");
    game.Tick();
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/lamp.json"));
    // The menu's save writes the entities and leaves the timer alone.
    game.Editor().autosaveTimer = 10.0f;
    EXPECT_TRUE(game.Editor().SaveLevel());
    EXPECT_EQ(game.Editor().autosaveTimer, 10.0f);
}

TEST_F(EditorSystemTest, ArrowKeysMoveTheCameraTargetOneAxisAtATime)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    // Each row lists the keys held together and the one direction that wins: left over right,
    // right over up, and up over down. No row expects a diagonal.
    struct
    {
        std::vector<int> keys;
        float dx, dy;
    } cases[] = {
        {{vk::left}, -1, 0},         {{vk::left, vk::right}, -1, 0},
        {{vk::up, vk::right}, 1, 0}, {{vk::up, vk::down}, 0, 1},
        {{vk::down}, 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys.size());
        for (int k : c.keys)
            game.KeyDown(k);
        Drain();
        // Taken after the drain, so that movement during the drain is not counted in the measured
        // tenth of a second.
        const vector4 before = editor.cameraTarget;
        game.Tick(12); // 0.1 s
        // Twelve ticks of 1/120 s make 0.1 s, and one unit in that time means a speed of 10 units
        // per second.
        EXPECT_NEAR(editor.cameraTarget.x - before.x, c.dx * 1.0f, 0.02f);
        EXPECT_NEAR(editor.cameraTarget.y - before.y, c.dy * 1.0f, 0.02f);
        // Keys left down would take part in the next row and could win over its own keys.
        for (int k : c.keys)
            game.KeyUp(k);
        Drain();
    }
    // The camera follows the target.
    EXPECT_EQ(cameraTransform->position.x, editor.cameraTarget.x);
}

TEST_F(EditorSystemTest, FPutsTheCameraBackAtItsDistanceAndRepeatsWhileHeld)
{
    game.LoadLevel("Level", 1);
    cameraTransform->position.z = -30.0f;
    game.KeyDown('F');
    Drain();
    EXPECT_EQ(cameraTransform->position.z, -12.0f);
    // The key is still held, so moving the camera away again shows whether the next return comes
    // from a repeat and not from the first press.
    cameraTransform->position.z = -30.0f;
    game.Tick(6); // 0.05 s: inside the repeat delay
    EXPECT_EQ(cameraTransform->position.z, -30.0f);
    // 6 + 30 ticks are 36/120 = 0.3 s since the press, beyond the repeat delay of 0.25 s.
    game.Tick(30); // past 0.25 s: repeating
    EXPECT_EQ(cameraTransform->position.z, -12.0f);
    game.KeyUp('F');
    Drain();
}

TEST_F(EditorSystemTest, TheWheelMovesTheCameraOnlyAwayFromTheWindows)
{
    game.LoadLevel("Level", 1);
    struct
    {
        int x, y;
        float dz;
    } cases[] = {{600, 400, 1.0f}, {300, 8, 0.0f}}; // the empty scene; the menu bar
    for (const auto& c : cases)
    {
        game.MouseMove(c.x, c.y);
        Drain();
        // ImGui decides in its frames which window the cursor is over, so that has to settle
        // before the wheel turns.
        game.Tick(2);
        const float before = cameraTransform->position.z;
        // The high word of the first parameter carries the wheel's turn, where 120 is one notch,
        // and the second carries the cursor's position. One notch over the scene moves the camera
        // by one unit.
        platform::PostWindowMessage({platform::WM_MOUSEWHEEL, 120u << 16, platform::PackPoint(c.x, c.y)});
        Drain();
        EXPECT_EQ(cameraTransform->position.z - before, c.dz) << c.x;
    }
}

TEST_F(EditorSystemTest, AMiddleDragPansTheTargetAgainstTheCursor)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    game.MouseMove(300, 300);
    game.MouseButton(2, true);
    Drain();
    // The starting point is read with the button already down, so only the 40 pixels to the right
    // count. The target goes left, which makes the scene follow the cursor.
    const vector4 before = editor.cameraTarget;
    game.MouseMove(340, 300);
    Drain();
    game.Tick();
    EXPECT_LT(editor.cameraTarget.x, before.x);
    EXPECT_NEAR(editor.cameraTarget.y, before.y, 1e-4f);
    game.MouseButton(2, false);
    Drain();
}

TEST_F(EditorSystemTest, EscClearsTheSelectionOnRelease)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    editor.selection = {0, 1};
    game.KeyDown(vk::escape);
    Drain();
    // The press is drained on its own, so clearing on key-down would be caught here.
    EXPECT_EQ(editor.selection.size(), 2u);
    game.KeyUp(vk::escape);
    Drain();
    EXPECT_TRUE(editor.selection.empty());
}

TEST_F(EditorSystemTest, F5SavesAndPlaysTheLevelAndF5InTheGameComesBack)
{
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();
    game.Get<transform>("box", "ct_transform")->position.x = 7.5f;
    editor.selection = {0};
    editor.cameraTarget = {3, 4, 0, 0};
    game.KeyDown(vk::f5);
    Drain();
    game.Tick(2);
    // List 0 is the one being played and list 1 the one being edited.
    EXPECT_EQ(game.Manager().activeList, 0);
    EXPECT_EQ(game.Manager().state.load(), managerState::Running);
    EXPECT_EQ(SavedX("box"), 7.5f);
    EXPECT_EQ(game.Get<transform>("box", "ct_transform")->position.x, 7.5f) << "the saved level is played";
    // Indices from before the reload could name other entities or none at all, so they must not
    // survive it.
    EXPECT_TRUE(editor.selection.empty());
    EXPECT_EQ(editor.cameraTarget.x, 0.0f);

    // Moved while playing: the editor gets the level back from its files.
    game.Get<transform>("box", "ct_transform")->position.x = -3.0f;
    // The release makes the second F5 a new press and not the first one still held.
    game.KeyUp(vk::f5);
    game.KeyDown(vk::f5);
    Drain();
    game.Tick(2);
    EXPECT_EQ(game.Manager().activeList, 1);
    // 7.5 is what F5 saved. The -3 set in play existed only in memory, and returning to the editor
    // must not write it.
    EXPECT_EQ(game.Get<transform>("box", "ct_transform")->position.x, 7.5f);
}

TEST_F(EditorSystemTest, F5StaysInTheEditorWhenTheLevelCannotBeSaved)
{
    game.LoadLevel("Level", 1);
    game.Get<transform>("box", "ct_transform")->position.x = 7.5f;
    // Without its folder the level has nowhere to be written, which makes the save fail.
    fs::rename("GameData/Levels/Level", "GameData/Levels/Gone");
    const size_t before = game.ErrorTexts().size();
    game.KeyDown(vk::f5);
    Drain();
    game.Tick(2);
    EXPECT_EQ(game.Manager().activeList, 1);
    EXPECT_EQ(game.Get<transform>("box", "ct_transform")->position.x, 7.5f) << "the edit is kept";
    // One report for the failed save, although the level has two entities.
    EXPECT_EQ(game.ErrorTexts().size(), before + 1);
    fs::rename("GameData/Levels/Gone", "GameData/Levels/Level");
}

TEST_F(EditorSystemTest, F5WithTheLevelIndexOutsideTheListReloadsTheCurrentLevel)
{
    game.LoadLevel("Level", 1);
    // The index no longer leads to a level, so F5 has to go by the current level's name.
    LvlMngr::GetInstance().currentIndex = 40;
    game.KeyDown(vk::f5);
    Drain();
    game.Tick(2);
    EXPECT_EQ(game.Manager().activeList, 0);
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "Level");
}

TEST_F(EditorSystemTest, OpeningALevelSavesTheOneLeft)
{
    game.LoadLevel("Level", 1);
    game.Get<transform>("lamp", "ct_transform")->position.x = 4.0f;
    game.Editor().ReloadIntoEditor("SplashScreen");
    game.Tick(2);
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "SplashScreen");
    EXPECT_EQ(game.Manager().activeList, 1);
    // The file held 2 from the fixture, so 4 shows that the edit was written before the new level
    // replaced the old one.
    EXPECT_EQ(SavedX("lamp"), 4.0f);
}

TEST_F(EditorSystemTest, ClosingTheEditorSavesTheLevelAndTheShaderParameters)
{
    game.LoadLevel("Level", 1);
    game.Get<transform>("box", "ct_transform")->position.x = 8.0f;
    // Removed so that finding it at the end proves that closing wrote it anew.
    fs::remove("GameData/ShaderData/warpShader");
    // What the program's end does first: the level's unload, then the systems' shutdown.
    game.Manager().UnloadSpace(0);
    game.Editor().Shutdown();
    EXPECT_EQ(SavedX("box"), 8.0f);
    EXPECT_TRUE(fs::exists("GameData/ShaderData/warpShader"));
}

TEST_F(EditorSystemTest, ClosingWhilePlayingSavesNothing)
{
    game.LoadLevel("Level", 1);
    game.KeyDown(vk::f5);
    Drain();
    game.Tick();
    ASSERT_EQ(game.Manager().activeList, 0);
    game.Get<transform>("box", "ct_transform")->position.x = -9.0f;
    game.Editor().Shutdown();
    // F5 saved the box at its original 1, and the -9 reached in play must not overwrite it.
    EXPECT_EQ(SavedX("box"), 1.0f);
}

TEST_F(EditorSystemTest, ALevelLeftInTheEditorLetsGoOfItsSounds)
{
    // The archetype comes from the repository's own data and has to be in place before the level
    // that names it loads.
    game.Write("GameData/Ents/LevelAmbience.json",
               testsupport::ReadText(fs::path(POLVANE_SOURCE_DIR) / "GameData/Ents/LevelAmbience.json"));
    game.Write("GameData/Levels/Level/wind.json", R"({"name": "wind", "archetype": "LevelAmbience"})");
    game.LoadLevel("Level", 1);
    const sound* wind = game.Get<sound>("wind", "ct_sound");
    ASSERT_NE(wind, nullptr);
    // The handle is kept by value because the component it came from goes away with the level.
    const soundEventInstance instance = wind->GetEventInstance("event:/ambience/level_wind");
    ASSERT_TRUE(instance.isValid()) << "the sound system makes instances in the editor too";
    // Left in the editor: handed back, and gone once the sound engine next steps (in play).
    game.LoadLevel("SplashScreen", 1);
    game.KeyDown(vk::f5);
    Drain();
    // 120 ticks are one second of play, in which the sound engine steps and drops the released
    // instance.
    game.Tick(120);
    ASSERT_EQ(game.Manager().activeList, 0);
    EXPECT_FALSE(instance.isValid());
}
