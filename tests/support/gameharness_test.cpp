// The harness itself: the real game runs on it, input travels the player's way, reports
// are captured, and one harness after another starts from the same clean state.
#include "tests/support/gameharness.h"

#include "engine/component/physics/physics.h"
#include "engine/globals.h"
#include "engine/systems/gamesystem.h"
#include "engine/windowglobals.h"

#include <gtest/gtest.h>

namespace
{

using gameharness::gameHarness;

// A missing crate gives 0, which would pass a "less than 5" check, but Find has already added a
// failure by then.
float Height(const gameHarness& game)
{
    const transform* t = game.Get<transform>("crate", ct::transform);
    return t ? t->position.y : 0.0f;
}

TEST(GameHarness, OneHarnessAfterAnotherRunsTheSameGame)
{
    for (int run = 0; run < 2; ++run)
    {
        // Destroyed at the end of each pass, so the second run starts from whatever the first one
        // restored.
        gameHarness game;
        game.Write("GameData/Levels/Level/crate.json", gameharness::BodyJson("crate", 0, 5));
        // No ticks yet, so the height can be compared with the exact 5 from the file.
        game.LoadLevel("Level", 0);
        ASSERT_NE(game.Find("crate"), nullptr);
        EXPECT_EQ(game.Manager().currentLevel, "Level");
        EXPECT_EQ(game.Manager().state.load(), managerState::Running);
        EXPECT_FALSE(isPaused);
        EXPECT_FLOAT_EQ(Height(game), 5.0f);
        // Half a second of simulated time for the dynamic body to fall.
        game.Tick(60);
        EXPECT_LT(Height(game), 5.0f) << "run " << run;
        // front() is evaluated only when the expectation fails, and then the list is not empty.
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
    EXPECT_EQ(systemManager::Instance(), nullptr);
}

TEST(GameHarness, KeysArePumpedOnePerTick)
{
    gameHarness game;
    game.LoadLevel("Level", 1);
    game.KeyDown('D');
    game.KeyDown('A');
    EXPECT_EQ(game.PendingInput(), 2u);
    game.Tick();
    // The second key waits its turn, then replaces the first without any release of D.
    EXPECT_EQ(currentKey, 'D');
    EXPECT_EQ(game.PendingInput(), 1u);
    game.Tick();
    EXPECT_EQ(currentKey, 'A');
    game.KeyUp('A');
    game.Tick();
    EXPECT_EQ(currentKey, -1);
}

TEST(GameHarness, ThePadsStartButtonPausesALevel)
{
    gameHarness game;
    game.LoadLevel("Level", 1);
    platform::padGamepad pad;
    pad.buttons = platform::padButton::Start;
    game.SetPad(pad);
    // Start stays held for both ticks, so a pause that toggled on each tick would end unpaused
    // here.
    game.Tick(2);
    EXPECT_TRUE(isPaused);
    game.UnplugPad();
    game.Tick(2);
    EXPECT_TRUE(isPaused);
}

TEST(GameHarness, ReportsAreCapturedWithTheirLevels)
{
    gameHarness game;
    game.Write("GameData/Levels/Level/broken.json", "{ not json");
    game.LoadLevel("Level", 1);
    // Fatal, because the next line calls front(). LoadLevel itself expects the Running state, so
    // the broken file must not stop the level from loading.
    ASSERT_FALSE(game.ErrorTexts().empty());
    EXPECT_NE(game.ErrorTexts().front().find("broken.json"), std::string::npos) << game.ErrorTexts().front();
}

} // namespace
