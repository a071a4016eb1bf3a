// Each button action pressed with Enter on a fixture screen, and what it did to the pause,
// the overlay in front, the level (changed, reloaded or left alone), the bus volumes, the
// display mode, quitting, and which menu sound it played.
#include "engine/component/transform/transform.h"
#include "engine/globals.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "engine/systems/soundsystem.h"
#include "platform/window/messagequeue.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/systems/menutestsupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using gameharness::gameHarness;
namespace vk = platform::vk;

// Event paths as the sound checks expect them; rows compare by text, and by the exact list, so an
// extra sound fails a row just as a missing one does.
const char* const menuSelect = "event:/sfx/UI&HUD/menu_select";
const char* const menuBack = "event:/sfx/UI&HUD/menu_back";
const char* const menuUnpause = "event:/sfx/UI&HUD/unpause";

// Every level a row loads or an action leads to; each gets a folder with a marker.
const char* const levelNames[] = {"MainMenuWS",      "Level",           "ConfirmDA",       "OptionsMenu",
                                  "Credits",         "GameOver",        "LevelTransition", "New_Vexo_Level1",
                                  "New_Vexo_Level2", "New_Vexo_Level3", "Vexo_EndGameLvl"};

// One Enter press. RunRow writes a screen with this single button for every press before any level
// is loaded, so an overlay's button is already on disk when the overlay opens.
struct press
{
    const char* screen; // the folder whose only button is pressed
    const char* functorID;
};

// One scenario: the setup, the presses, then the expected state. The tables fill it with
// designated initializers, which must follow the order of declaration, so moving a field here
// means reordering the rows. Fields with a default may be left out by rows that don't concern
// them.
struct row
{
    const char* what;
    // The last level is where the first press happens; an earlier one matters only as the level
    // that was left. With {"Level", "GameOver"} the retry button has "Level" to go back to.
    std::vector<const char*> levels; // loaded in order before the presses
    bool pause;                      // Esc on the last of them
    std::vector<press> presses;      // the last one is the action under test
    // After the last press:
    bool paused;
    // The expected overlay name is "Pause" even in rows that end unpaused, so it tells which
    // overlay is in front only together with paused.
    const char* overlay;
    const char* level;
    bool reloaded;                   // the level named was read after the press
    std::vector<std::string> sounds; // menu one-shots heard
    float sfx = 0.5f, music = 0.5f;  // volumes before the last press
    float sfxAfter = 0.5f, musicAfter = 0.5f;
    bool quits = false;
    // Left empty, the display mode is neither set before the press nor checked after it.
    std::optional<bool> fullscreenBefore = {};
    std::optional<bool> fullscreenAfter = {};
};

// Whether a quit request waits in the window's queue (the queue is emptied).
bool QuitPosted()
{
    // The loop doesn't stop at the first quit message: it drains the whole queue, so nothing left
    // over can be taken for a quit request by a later call. Once seen, the quit stays recorded.
    bool quit = false;
    platform::windowMessage m;
    while (platform::PeekWindowMessage(m))
        quit = quit || m.message == platform::WM_QUIT;
    return quit;
}

// Gives -1 when there is no marker or it has no transform. That differs from both 0 (fresh from
// the file) and 42 (moved by RunRow), so a missing marker fails either expectation.
float MarkerX()
{
    entity* marker = FindEntityByName("marker", 0);
    const transform* t = marker ? marker->Get<transform>(ct::transform) : nullptr;
    return t ? t->position.x : -1.0f;
}

// Runs one scenario in a game of its own: write the files, load the levels, pause if asked, make
// the leading presses, set the known state, then make the press under test and compare. The marker
// tells a reload from a level left alone: its file says x = 0, and it is moved to 42 just before
// the last press.
void RunRow(const row& r)
{
    // Listed: a load takes the name of the level it leaves from the list.
    gameharness::options settings;
    settings.levels.assign(std::begin(levelNames), std::end(levelNames));
    gameHarness game(settings);
    menutest::WriteToneSounds();
    menutest::WriteButtonArchetype(game);
    for (const char* level : levelNames)
        game.Write(std::string("GameData/Levels/") + level + "/marker.json",
                   R"({"name": "marker", "archetype": "Label",
            "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}}})");
    // Screens named here need not be in levelNames: "Pause" or "ConfirmRestart" are overlays,
    // which get a button but no marker.
    for (const press& p : r.presses)
        menutest::WriteButtons(game, p.screen, {{"button", p.functorID, 0, 0}});

    for (const char* level : r.levels)
        game.LoadLevel(level, 2);
    if (r.pause)
    {
        game.KeyDown(vk::Escape);
        game.Tick(15); // the pause sound dies away
        // If the game isn't paused, Enter would act on the level instead of the overlay and the
        // rest would mean nothing. The assertion leaves only this function; RunRows looks for it
        // afterwards.
        ASSERT_TRUE(isPaused);
    }
    // Makes every press except the last. Writing i + 1 < size rather than i < size - 1 avoids the
    // unsigned wrap-around for an empty list. With two presses only index 0 runs here.
    for (size_t i = 0; i + 1 < r.presses.size(); ++i)
    {
        game.KeyDown(vk::Return);
        game.KeyUp(vk::Return);
        // As after Esc, the wait lets the sound of this press end, so that only the last press is
        // heard in the check, and gives the next overlay time to open.
        game.Tick(15);
    }

    // Set after all the setup, right before the press, so the values after it can only come from
    // this press. Rows that don't name a volume start at 0.5 and expect 0.5, which also proves
    // that other actions leave the volumes alone.
    game.Sound().SetSfxVolume(r.sfx);
    game.Sound().SetMusicVolume(r.music);
    if (r.fullscreenBefore)
        swapChain->SetFullscreenState(*r.fullscreenBefore);
    // Changes the live entity, not its file. If the level is read again the marker returns to 0;
    // if it stays loaded the marker keeps 42. This is how a reload of the same level, which leaves
    // the name unchanged, becomes visible.
    if (auto* marker = FindEntityByName("marker", 0))
        marker->Get<transform>(ct::transform)->position.x = 42;

    game.KeyDown(vk::Return);
    game.KeyUp(vk::Return);
    game.Tick();
    // Sounds and the quit request are read after a single tick, while the one-shot is still
    // playing. Moving these checks below the longer wait would risk missing a sound that has
    // already ended.
    EXPECT_EQ(menutest::OneShotsHeard(game), r.sounds);
    EXPECT_EQ(QuitPosted(), r.quits);
    // A level change takes more than the tick of the press, so the level, overlay and pause are
    // compared only after these further ticks.
    game.Tick(6);

    const LvlMngr& levels = LvlMngr::GetInstance();
    EXPECT_EQ(isPaused, r.paused);
    EXPECT_EQ(levels.currentOverlay, r.overlay);
    EXPECT_EQ(levels.currentLevel, r.level);
    // The manager must be back to Running: a load still under way would make the marker check
    // below meaningless.
    EXPECT_EQ(game.Manager().state.load(), managerState::Running);
    // The level name is held in two places: LvlMngr's, compared above, and the manager's, which
    // tells what is loaded. The marker says something about the named level only when they agree.
    // They part when "how to play" is pressed outside a pause: the name becomes "ControllerScree"
    // while the main menu stays loaded, and such a row must not claim a reload.
    if (std::string(r.level) == game.Manager().currentLevel)
        EXPECT_EQ(MarkerX(), r.reloaded ? 0.0f : 42.0f);
    else
        EXPECT_FALSE(r.reloaded) << "the level named is not the one loaded";
    // Compared with a float tolerance, since a step such as 0.5 to 0.55 needn't land on exactly
    // the nearest float to the literal.
    EXPECT_FLOAT_EQ(game.Sound().GetSfxVolume(), r.sfxAfter);
    EXPECT_FLOAT_EQ(game.Sound().GetMusicVolume(), r.musicAfter);
    if (r.fullscreenAfter)
    {
        // Starts as the opposite of the expected answer, so a query that leaves the variable
        // untouched fails instead of passing by luck.
        bool fullscreen = !*r.fullscreenAfter;
        swapChain->GetFullscreenState(fullscreen);
        EXPECT_EQ(fullscreen, *r.fullscreenAfter);
        // Back to windowed, so the mode set by this row doesn't carry over beyond it.
        swapChain->SetFullscreenState(false);
    }
    // The streamed part is evaluated only when the expectation fails, that is, when the list has a
    // first entry, so front() is never called on an empty list.
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

// Takes the array by reference so that its length is deduced; a table can grow without a count to
// keep in step.
template <size_t N> void RunRows(const row (&rows)[N])
{
    for (const row& r : rows)
    {
        // Adds the row's description to every failure reported inside RunRow, whose own lines are
        // the same for all rows.
        SCOPED_TRACE(r.what);
        RunRow(r);
        // A failed ASSERT in RunRow returns only from RunRow. Without this check the remaining
        // rows would run on after a broken setup. Failed EXPECTs don't stop the table.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(ButtonActions, TheMenusLeadFromScreenToScreen)
{
    // Several actions depend on the pause, so they appear twice. resumeFunctor on the main menu
    // loads New_Vexo_Level1, but on the pause overlay it only unpauses and the marker stays at 42.
    // optionsFunctor loads OptionsMenu as a level or opens it as an overlay over "Level";
    // backButton undoes whichever of the two it was.
    const row rows[] = {
        {.what = "debugFunctor does nothing",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "debugFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "MainMenuWS",
         .reloaded = false,
         .sounds = {}},
        {.what = "an unknown action runs nothing",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "noSuchAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "MainMenuWS",
         .reloaded = false,
         .sounds = {}},
        {.what = "quit leads to the quit prompt",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "quitFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "ConfirmDA",
         .reloaded = true,
         .sounds = {menuBack}},
        {.what = "play on the main menu starts the first story level",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "resumeFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "New_Vexo_Level1",
         .reloaded = true,
         .sounds = {}},
        {.what = "resume on the pause overlay unpauses",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "resumeFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuUnpause}},
        {.what = "options from the main menu load the options level",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "optionsFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = true,
         .sounds = {menuSelect}},
        {.what = "options from the pause overlay are an overlay",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "optionsFunctor"}},
         .paused = true,
         .overlay = "OptionsMenu",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuSelect}},
        {.what = "credits",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "creditsFunctor"}},
         .paused = false,
         .overlay = "Pause",
         .level = "Credits",
         .reloaded = true,
         .sounds = {menuSelect}},
        {.what = "back from the options overlay",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "optionsFunctor"}, {"OptionsMenu", "backButton"}},
         .paused = true,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuBack}},
        {.what = "back from the options level",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "backButton"}},
         .paused = false,
         .overlay = "Pause",
         .level = "MainMenuWS",
         .reloaded = true,
         .sounds = {menuBack}},
        {.what = "how to play while paused shows the controls overlay",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "HowToPlay"}},
         .paused = true,
         .overlay = "ControllerScree",
         .level = "Level",
         .reloaded = false,
         .sounds = {}},
        // Kept as it is: outside a pause the screen is only renamed, nothing loads.
        {.what = "how to play outside a pause renames the level",
         .levels = {"MainMenuWS"},
         .pause = false,
         .presses = {{"MainMenuWS", "HowToPlay"}},
         .paused = false,
         .overlay = "Pause",
         .level = "ControllerScree",
         .reloaded = false,
         .sounds = {}},
    };
    RunRows(rows);
}

TEST(ButtonActions, ThePromptsConfirmOrDecline)
{
    // The same confirm action does different things depending on where it is pressed: ConfirmDA
    // posts a quit and stays loaded, GameOver reloads the level that was left, ConfirmRestart
    // reloads the current one and confirmReturnMM goes to the main menu. On an overlay that asks
    // nothing, such as Pause, it only plays its sound. The rows with two presses open the prompt
    // first.
    const row rows[] = {
        {.what = "yes on the quit prompt quits",
         .levels = {"ConfirmDA"},
         .pause = false,
         .presses = {{"ConfirmDA", "confirmDestructiveAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "ConfirmDA",
         .reloaded = false,
         .sounds = {},
         .quits = true},
        {.what = "retry on the game-over screen reloads the lost level",
         .levels = {"Level", "GameOver"},
         .pause = false,
         .presses = {{"GameOver", "confirmDestructiveAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = true,
         .sounds = {}},
        {.what = "yes on the restart prompt restarts unpaused",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "restartLevel"}, {"ConfirmRestart", "confirmDestructiveAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = true,
         .sounds = {menuBack}},
        {.what = "yes on the return prompt leaves for the main menu",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "returnMainMenu"}, {"confirmReturnMM", "confirmDestructiveAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "MainMenuWS",
         .reloaded = true,
         .sounds = {menuBack}},
        {.what = "yes on another overlay only sounds",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "confirmDestructiveAction"}},
         .paused = true,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuBack}},
        {.what = "no on the restart prompt returns to the pause overlay",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "restartLevel"}, {"ConfirmRestart", "negateDestructiveAction"}},
         .paused = true,
         .overlay = "Pause",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuBack}},
        {.what = "no on the quit prompt returns to the main menu",
         .levels = {"ConfirmDA"},
         .pause = false,
         .presses = {{"ConfirmDA", "negateDestructiveAction"}},
         .paused = false,
         .overlay = "Pause",
         .level = "MainMenuWS",
         .reloaded = true,
         .sounds = {menuBack}},
        {.what = "restart asks first",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "restartLevel"}},
         .paused = true,
         .overlay = "ConfirmRestart",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuSelect}},
        {.what = "return to the main menu asks first",
         .levels = {"Level"},
         .pause = true,
         .presses = {{"Pause", "returnMainMenu"}},
         .paused = true,
         .overlay = "confirmReturnMM",
         .level = "Level",
         .reloaded = false,
         .sounds = {menuBack}},
    };
    RunRows(rows);
}

TEST(ButtonActions, TheOptionsSetTheDisplayAndTheVolumes)
{
    // One press moves a volume by 0.05: effects go from 0.5 to 0.45, music from 0.5 to 0.55. Near
    // the ends the result is clamped to 0..1, so 0.98 becomes 1 rather than 1.03 and 0.03 becomes
    // 0 rather than -0.02. The display rows start in the opposite mode so that the switch is real.
    const row rows[] = {
        {.what = "fullscreen",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "fullscreen"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .fullscreenBefore = false,
         .fullscreenAfter = true},
        {.what = "windowed",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "windowedMode"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .fullscreenBefore = true,
         .fullscreenAfter = false},
        {.what = "louder effects stop at 1",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "sfxIncreaseVol"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .sfx = 0.98f,
         .sfxAfter = 1.0f},
        {.what = "louder effects at 1 stay and still sound",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "sfxIncreaseVol"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .sfx = 1.0f,
         .sfxAfter = 1.0f},
        {.what = "quieter effects",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "sfxDecreaseVol"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .sfxAfter = 0.45f},
        {.what = "louder music",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "musicIncreaseVol"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .musicAfter = 0.55f},
        {.what = "quieter music stops at 0",
         .levels = {"OptionsMenu"},
         .pause = false,
         .presses = {{"OptionsMenu", "musicDecreaseVol"}},
         .paused = false,
         .overlay = "Pause",
         .level = "OptionsMenu",
         .reloaded = false,
         .sounds = {menuSelect},
         .music = 0.03f,
         .musicAfter = 0.0f},
    };
    RunRows(rows);
}

TEST(ButtonActions, ContinueLeadsToTheNextStoryLevel)
{
    // The story level is loaded before LevelTransition because the next level follows from the one
    // that was left, not from the transition screen. Leaving New_Vexo_Level1 leads to
    // New_Vexo_Level2, and leaving New_Vexo_Level3 to Vexo_EndGameLvl. After Vexo_EndGameLvl
    // nothing follows, so the transition screen stays loaded and its marker keeps 42.
    const row rows[] = {
        {.what = "continue after the first story level",
         .levels = {"New_Vexo_Level1", "LevelTransition"},
         .pause = false,
         .presses = {{"LevelTransition", "continueButton"}},
         .paused = false,
         .overlay = "Pause",
         .level = "New_Vexo_Level2",
         .reloaded = true,
         .sounds = {}},
        {.what = "continue after the third story level",
         .levels = {"New_Vexo_Level3", "LevelTransition"},
         .pause = false,
         .presses = {{"LevelTransition", "continueButton"}},
         .paused = false,
         .overlay = "Pause",
         .level = "Vexo_EndGameLvl",
         .reloaded = true,
         .sounds = {}},
        {.what = "continue after the last level does nothing",
         .levels = {"Vexo_EndGameLvl", "LevelTransition"},
         .pause = false,
         .presses = {{"LevelTransition", "continueButton"}},
         .paused = false,
         .overlay = "Pause",
         .level = "LevelTransition",
         .reloaded = false,
         .sounds = {}},
    };
    RunRows(rows);
}
