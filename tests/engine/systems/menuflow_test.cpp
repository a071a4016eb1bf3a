// The menus played through as a player would, once on the keyboard and once on the pad:
// from the main menu into the first story level, pause, restart after declining once and
// then confirming, pause again and return to the main menu.
#include "engine/component/transform/transform.h"
#include "engine/globals.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/systems/menutestsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using gameharness::gameHarness;
namespace vk = platform::vk;
using menutest::Hovered;

// The spaces in which Hovered looks up the buttons of the pause overlay and of the two prompts.
// The main menu's buttons are looked up in its default, space 0.
constexpr int pauseSpace = 2;
constexpr int confirmRestartSpace = 5;
constexpr int confirmReturnSpace = 6;

// These names must match the buttons PlayThrough writes. Hovered skips a name it can't find, so a
// misspelt one shows up only as a missing entry in a result.
const std::vector<std::string> mainMenu = {"play", "options", "quit"};
const std::vector<std::string> pauseMenu = {"resume", "restart", "leave"};
const std::vector<std::string> prompt = {"yes", "no"};

using pressFn = std::function<void(gameHarness&, int64_t)>;

void KeyboardPress(gameHarness& game, int64_t key)
{
    menutest::Press(game, key);
}

// The pad's button for each key the flow uses: A confirms, START pauses, the d-pad moves.
void PadPress(gameHarness& game, int64_t key)
{
    platform::padGamepad pad;
    switch (key)
    {
    case vk::Return:
        pad.buttons = platform::padButton::A;
        break;
    case vk::Escape:
        pad.buttons = platform::padButton::Start;
        break;
    case vk::Down:
        pad.buttons = platform::padButton::DpadDown;
        break;
    case vk::Left:
        pad.buttons = platform::padButton::DpadLeft;
        break;
    case vk::Right:
        pad.buttons = platform::padButton::DpadRight;
        break;
    default:
        // FAIL returns from this function only: no pad state is sent, and the playthrough carries
        // on with the failure recorded.
        FAIL() << "no pad button for key " << key;
    }
    game.SetPad(pad); // held for a few polls: still one action
    game.Tick(4);
    // Letting go matters when one button is used twice running, as with the two Down presses on
    // the pause menu; otherwise the second would be the first still held.
    game.SetPad({});
    game.Tick(4);
}

float MarkerX()
{
    entity* marker = FindEntityByName("marker", 0);
    const transform* t = marker ? marker->Get<transform>(ct::transform) : nullptr;
    // -1 stands for a missing marker or transform and differs from both positions the flow
    // expects, 42 and 0.
    return t ? t->position.x : -1.0f;
}

// Runs the whole flow with whichever press function it is given. The steps depend on one another,
// since each menu opens on a selection left by earlier presses, so a step can't be moved or
// dropped alone.
void PlayThrough(const pressFn& press, bool withPad)
{
    gameharness::options settings;
    settings.levels = {"SplashScreen", "MainMenuWS", "New_Vexo_Level1"};
    gameHarness game(settings);
    menutest::WriteButtonArchetype(game);
    menutest::WriteButtons(game, "MainMenuWS",
                           {{"play", "resumeFunctor", 0, 0.5f},
                            {"options", "optionsFunctor", 0, 0},
                            {"quit", "quitFunctor", 0, -0.5f}});
    game.Write("GameData/Levels/New_Vexo_Level1/marker.json", R"({"name": "marker", "archetype": "Label",
        "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}}})");
    // The positions decide which arrow key reaches which button: Down goes from 0.5 through 0 to
    // -0.5 here, while the prompts below lie side by side, with "yes" on the left and "no" on the
    // right.
    menutest::WriteButtons(game, "Pause",
                           {{"resume", "resumeFunctor", 0, 0.5f},
                            {"restart", "restartLevel", 0, 0},
                            {"leave", "returnMainMenu", 0, -0.5f}});
    for (const char* overlay : {"ConfirmRestart", "confirmReturnMM"})
        menutest::WriteButtons(
            game, overlay,
            {{"no", "negateDestructiveAction", 0.5f, 0}, {"yes", "confirmDestructiveAction", -0.5f, 0}});
    const LvlMngr& levels = LvlMngr::GetInstance();

    game.LoadLevel("MainMenuWS", 2);
    if (withPad)
    {
        // Gives the game two ticks of the empty pad state before the first button, the same state
        // PadPress ends with.
        game.SetPad({});
        game.Tick(2);
    }
    EXPECT_EQ(Hovered(game, mainMenu), std::vector<std::string>{"play"});

    press(game, vk::Return);
    ASSERT_EQ(levels.currentLevel, "New_Vexo_Level1");
    ASSERT_EQ(game.Manager().state.load(), managerState::Running);
    EXPECT_FALSE(isPaused);
    ASSERT_NE(FindEntityByName("marker", 0), nullptr);
    // Moves the marker away from the 0 in its file, so that a level that was reloaded can be told
    // from one that merely went on.
    game.Find("marker")->Get<transform>(ct::transform)->position.x = 42;

    press(game, vk::Escape);
    ASSERT_TRUE(isPaused);
    EXPECT_EQ(game.CurrentScreen(), "Pause");
    EXPECT_EQ(Hovered(game, pauseMenu, pauseSpace), std::vector<std::string>{"resume"});

    press(game, vk::Down);
    EXPECT_EQ(Hovered(game, pauseMenu, pauseSpace), std::vector<std::string>{"restart"});
    press(game, vk::Return);
    EXPECT_EQ(game.CurrentScreen(), "ConfirmRestart");
    EXPECT_EQ(Hovered(game, prompt, confirmRestartSpace), std::vector<std::string>{"yes"});

    // Declined once: back on the pause overlay, still on "restart".
    press(game, vk::Right);
    press(game, vk::Return);
    EXPECT_TRUE(isPaused);
    EXPECT_EQ(game.CurrentScreen(), "Pause");
    EXPECT_EQ(Hovered(game, pauseMenu, pauseSpace), std::vector<std::string>{"restart"});
    EXPECT_EQ(MarkerX(), 42.0f);

    // Confirmed: the level starts again from its files, unpaused.
    press(game, vk::Return);
    // The prompt reopens on "no", the answer given last time, so Left has to come before Return.
    // At its first opening it stood on "yes".
    EXPECT_EQ(Hovered(game, prompt, confirmRestartSpace), std::vector<std::string>{"no"});
    press(game, vk::Left);
    press(game, vk::Return);
    EXPECT_FALSE(isPaused);
    // The overlay is named "Pause" again although the game is running, and the next Escape brings
    // up that menu.
    EXPECT_EQ(levels.currentOverlay, "Pause");
    EXPECT_EQ(levels.currentLevel, "New_Vexo_Level1");
    EXPECT_EQ(MarkerX(), 0.0f);

    // The load put the selection back on the first button.
    press(game, vk::Escape);
    ASSERT_TRUE(isPaused);
    EXPECT_EQ(Hovered(game, pauseMenu, pauseSpace), std::vector<std::string>{"resume"});
    press(game, vk::Down);
    press(game, vk::Down);
    press(game, vk::Return);
    EXPECT_EQ(game.CurrentScreen(), "confirmReturnMM");
    // This prompt has not been opened before and starts on "yes", so Return confirms without a
    // move.
    EXPECT_EQ(Hovered(game, prompt, confirmReturnSpace), std::vector<std::string>{"yes"});
    press(game, vk::Return);
    EXPECT_FALSE(isPaused);
    EXPECT_EQ(levels.currentLevel, "MainMenuWS");
    EXPECT_EQ(levels.currentOverlay, "Pause");
    EXPECT_EQ(Hovered(game, mainMenu), std::vector<std::string>{"play"});
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

} // namespace

TEST(MenuFlow, MainMenuToTheFirstLevelAndBackOnTheKeyboard)
{
    PlayThrough(KeyboardPress, false);
}

TEST(MenuFlow, MainMenuToTheFirstLevelAndBackOnThePad)
{
    PlayThrough(PadPress, true);
}
