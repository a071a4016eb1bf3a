// The game flow the game system runs on the real game: the timed title screens, Esc and
// the focus pausing a level but not the menus, the buses following the focus, F5 between
// the editor and the game, and Enter leaving the won screen. Input goes in as window
// messages and the focus as the window's flag, over fixed ticks.
#include "tests/support/gameharness.h"

#include "engine/globals.h"
#include "engine/lvlmngr.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/mailboxsystem.h"
#include "engine/systems/soundsystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using gameharness::gameHarness;

constexpr int64_t vkReturn = 13;
constexpr int64_t vkEscape = 27;
constexpr int64_t vkF5 = 116;

const std::vector<std::string> kScreens = {"SplashScreen", "TeamName", "GameTitle", "SuggestionScrn",
                                           "MainMenuWS",   "Level",    "GameWon"};

// Whether the key went on to the game system's children in the last tick (the mailbox
// system collects what reaches it until its next pass).
bool ReachedChildren(const gameHarness& game, int64_t keyCode)
{
    const auto& queue = game.Game().mailboxes->tickQueue;
    return std::any_of(queue.begin(), queue.end(),
                       [keyCode](const std::shared_ptr<message>& m)
                       {
                           const auto* key = dynamic_cast<const messageKeyDown*>(m.get());
                           return key && key->keyCode == keyCode;
                       });
}

// A key press, pumped in the next tick.
void Press(gameHarness& game, int64_t keyCode)
{
    game.KeyDown(keyCode);
    game.Tick();
}

int LiveSounds(const gameHarness& game)
{
    return game.Sound().GetStudioSystem()->getLiveInstanceCount();
}

float Height(const gameHarness& game, const std::string& name)
{
    const transform* t = game.Get<transform>(name, ct::transform);
    return t ? t->position.y : 0.0f;
}

TEST(GameFlow, TheTitleScreensFollowEachOtherOnTheirTicks)
{
    gameHarness game({.levels = kScreens});
    game.LoadLevel("SplashScreen");
    // The tick on which each screen asks for the next: 4 s, then 6 s each, of 1/120 s
    // ticks summed in float (480 ticks make 4.0000248 s, 720 only 5.9999971 s but 721
    // 6.0083275 s). The loading iteration after each change steps nothing; its time is
    // stepped on the iteration after it.
    const std::pair<int, const char*> changes[] = {{480, "TeamName"},
                                                   {480 + 721, "GameTitle"},
                                                   {480 + 2 * 721, "SuggestionScrn"},
                                                   {480 + 3 * 721, "MainMenuWS"}};
    std::string screen = "SplashScreen";
    std::vector<std::pair<int, std::string>> seen;
    for (int tick = 1; tick <= 480 + 4 * 721; ++tick)
    {
        game.Tick();
        if (game.Manager().currentLevel != screen)
        {
            screen = game.Manager().currentLevel;
            seen.emplace_back(tick, screen);
        }
    }
    ASSERT_EQ(seen.size(), std::size(changes));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].first, changes[i].first) << changes[i].second;
        EXPECT_EQ(seen[i].second, changes[i].second);
    }
    EXPECT_EQ(game.Manager().state.load(), managerState::Running);
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "MainMenuWS");
    // The main menu is not part of the sequence: the timer keeps counting there.
    EXPECT_GT(game.Game().titleTimer, 5.9f);
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(GameFlow, EscPausesALevelWithItsSoundsAndFreezesAFallingBody)
{
    gameHarness game({.levels = kScreens});
    game.Write("GameData/Levels/Level/crate.json", gameharness::BodyJson("crate", 0, 5));
    game.LoadLevel("Level", 30);
    const float before = Height(game, "crate");
    ASSERT_LT(before, 5.0f);
    const int sounds = LiveSounds(game);

    Press(game, vkEscape);
    EXPECT_TRUE(isPaused);
    EXPECT_EQ(game.CurrentScreen(), "Pause");
    EXPECT_FALSE(ReachedChildren(game, vkEscape));
    EXPECT_EQ(LiveSounds(game), sounds + 1) << "the pause sound";
    const float paused = Height(game, "crate");
    game.Tick(120);
    EXPECT_EQ(Height(game, "crate"), paused);

    Press(game, vkEscape);
    EXPECT_FALSE(isPaused);
    EXPECT_FALSE(ReachedChildren(game, vkEscape));
    game.Tick(10);
    EXPECT_LT(Height(game, "crate"), paused);
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(GameFlow, EscOnAMenuScreenGoesOnToTheChildren)
{
    struct row
    {
        const char* level;
        const char* overlay; // shown while paused, or null when not paused
    };
    const row rows[] = {{"MainMenuWS", nullptr}, {"SplashScreen", nullptr}, {"Level", "OptionsMenu"}};
    for (const row& r : rows)
    {
        gameHarness game({.levels = kScreens});
        game.LoadLevel(r.level, 1);
        if (r.overlay)
        {
            Press(game, vkEscape);
            ASSERT_TRUE(isPaused);
            Levels().SetCurrentLevelName(r.overlay); // the options button's work
            ASSERT_EQ(game.CurrentScreen(), r.overlay);
        }
        const int sounds = LiveSounds(game);
        Press(game, vkEscape);
        EXPECT_EQ(isPaused, r.overlay != nullptr) << r.level;
        EXPECT_TRUE(ReachedChildren(game, vkEscape)) << r.level;
        EXPECT_EQ(LiveSounds(game), sounds) << r.level;
    }
}

TEST(GameFlow, LosingFocusPausesALevelAndTheBusesRegainingItOnlyTheBuses)
{
    gameHarness game({.levels = kScreens});
    game.LoadLevel("Level", 2);
    EXPECT_FALSE(game.Sound().busesPaused);

    game.SetWindowActive(false);
    game.Tick();
    EXPECT_TRUE(isPaused);
    EXPECT_TRUE(game.Sound().busesPaused);

    game.SetWindowActive(true);
    game.Tick(3);
    EXPECT_TRUE(isPaused) << "the player resumes the game";
    EXPECT_FALSE(game.Sound().busesPaused);

    Press(game, vkEscape);
    EXPECT_FALSE(isPaused);
}

TEST(GameFlow, LosingFocusOnAMenuPausesOnlyTheBuses)
{
    for (const char* menu : {"MainMenuWS", "SplashScreen"})
    {
        gameHarness game({.levels = kScreens});
        game.LoadLevel(menu, 1);
        game.SetWindowActive(false);
        game.Tick(5);
        EXPECT_FALSE(isPaused) << menu;
        EXPECT_TRUE(game.Sound().busesPaused) << menu;
        game.SetWindowActive(true);
        game.Tick();
        EXPECT_FALSE(game.Sound().busesPaused) << menu;
    }
}

TEST(GameFlow, LosingFocusWhileAChangeIsPendingDoesNotPause)
{
    // F5 with --editor asks for the editor list in the very tick the focus goes.
    gameHarness game({.editor = true, .levels = kScreens});
    game.LoadLevel("Level", 1);
    ASSERT_EQ(game.Manager().activeList, 1);
    Press(game, vkF5); // the editor's F5: the game list
    game.Tick();
    ASSERT_EQ(game.Manager().activeList, 0);

    game.KeyDown(vkF5);
    game.SetWindowActive(false);
    game.Tick();
    EXPECT_EQ(game.Manager().state.load(), managerState::LevelChangeRequested);
    EXPECT_FALSE(isPaused);
    EXPECT_TRUE(game.Sound().busesPaused);
    game.Tick();
    EXPECT_EQ(game.Manager().activeList, 1);
    EXPECT_FALSE(isPaused);
}

TEST(GameFlow, F5SwitchesToTheEditorOnlyWithTheEditorOption)
{
    {
        gameHarness game({.levels = kScreens});
        game.LoadLevel("Level", 1);
        Press(game, vkF5);
        EXPECT_TRUE(ReachedChildren(game, vkF5));
        EXPECT_EQ(game.Manager().state.load(), managerState::Running);
        game.Tick();
        EXPECT_EQ(game.Manager().activeList, 0);
    }
    {
        gameHarness game({.editor = true, .levels = kScreens});
        game.Write("GameData/Levels/Level/crate.json", gameharness::BodyJson("crate", 0, 5));
        game.LoadLevel("Level", 1);
        Press(game, vkF5);
        game.Tick();
        ASSERT_EQ(game.Manager().activeList, 0);

        // Paused, F5 goes on to the children.
        Press(game, vkEscape);
        ASSERT_TRUE(isPaused);
        Press(game, vkF5);
        EXPECT_TRUE(ReachedChildren(game, vkF5));
        EXPECT_EQ(game.Manager().state.load(), managerState::Running);
        Press(game, vkEscape);
        ASSERT_FALSE(isPaused);

        Press(game, vkF5);
        EXPECT_FALSE(ReachedChildren(game, vkF5));
        EXPECT_EQ(game.Manager().requestedList, 1);
        EXPECT_EQ(game.Manager().state.load(), managerState::LevelChangeRequested);
        game.Tick();
        EXPECT_EQ(game.Manager().activeList, 1);
        EXPECT_EQ(game.Manager().currentLevel, "Level");
        EXPECT_NE(game.Find("crate"), nullptr) << "the level is loaded again for the editor";
    }
}

TEST(GameFlow, EnterLeavesTheWonScreenForTheMainMenu)
{
    gameHarness game({.levels = kScreens});
    game.LoadLevel("GameWon", 1);

    // Paused, the current screen is the overlay: Enter only goes on.
    Press(game, vkEscape);
    ASSERT_TRUE(isPaused);
    Press(game, vkReturn);
    EXPECT_EQ(game.Manager().currentLevel, "GameWon");
    EXPECT_TRUE(ReachedChildren(game, vkReturn));
    Press(game, vkEscape);
    ASSERT_FALSE(isPaused);

    Press(game, vkReturn);
    EXPECT_EQ(game.Manager().currentLevel, "MainMenuWS");
    EXPECT_TRUE(ReachedChildren(game, vkReturn));
    game.Tick();
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "MainMenuWS");
    EXPECT_EQ(game.Manager().state.load(), managerState::Running);
}

} // namespace
