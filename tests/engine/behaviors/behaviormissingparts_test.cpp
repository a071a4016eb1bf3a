// Behaviours on entities that lack some of the parts the game gives them: each step that
// needs a missing part is skipped, the rest still runs, and nothing crashes.
#include "engine/behaviors/behaviorCheckpoint.h"
#include "tests/engine/behaviors/playerlevel.h"

#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

TEST(MissingParts, APlayerWithNothingButABodyStillRunsJumpsDiesAndComesBack)
{
    gameHarness game;
    const std::string platform =
        "\"bt_movPlatform\": {\"platformSpeed\": 1, \"posXRange\": 1, \"negXRange\": 1, "
        "\"posYRange\": 0, \"negYRange\": 0, \"isMovingRight\": true, "
        "\"movesHorizontally\": true}";
    WriteLevel(
        game,
        {{"player", Entity("player", "player",
                           {Transform(0, 0.6f), Physics(false), Table("player"),
                            Bundle("\"bt_player\": {}", "bt_player")})},
         {"floor", Floor("floor", -50, 50, 0)},
         // The camera finds a player without a renderer; it has no hue pass itself.
         {"camera", Entity("camera", "camera", {Transform(0, 0), Bundle("\"bt_camera\": {}", "bt_camera")})},
         {"cp", Entity("cp", "checkpoint",
                       {Transform(2, 1), Physics(true, true), Table("checkpoint"),
                        Bundle("\"bt_checkpoint\": {}", "bt_checkpoint")})},
         {"gem", Entity("gem", "collectible",
                        {Transform(3, 1), Physics(true, true), Table("collectible"),
                         Bundle("\"bt_pickup\": {\"pickupID\": 0}", "bt_pickup")})},
         {"spikes", Entity("spikes", "Spikes", {Transform(5, 0.5f), Physics(true, true), Table("spikes")})},
         {"liftA", Entity("liftA", "lift", {Transform(0, 9), Bundle(platform, "bt_movPlatform")})},
         {"liftB", Entity("liftB", "lift", {Physics(true), Bundle(platform, "bt_movPlatform")})}});
    game.LoadLevel("Level", 20);
    behaviorPlayer* p = PlayerOf(game);
    ASSERT_NE(p, nullptr);

    // Polarity: the body takes the pole, and the missing magnet pass is reported.
    game.KeyDown('Q');
    game.Tick(4);
    EXPECT_EQ(p->polarity, 1);
    EXPECT_EQ(BodyOf(game, "player")->magneticPole, 1);
    ASSERT_FALSE(game.ErrorTexts().empty());
    EXPECT_EQ(game.ErrorTexts().front(), "Player missing magnetShader!");
    game.KeyUp('Q');

    game.KeyDown(' ');
    game.Tick(4);
    EXPECT_GT(BodyOf(game, "player")->velocity.y, 0.0f);
    game.KeyUp(' ');
    game.KeyDown('D');
    for (int i = 0; i < 600 && p->alive; ++i)
        game.Tick();
    game.KeyUp('D');
    EXPECT_FALSE(p->alive);
    EXPECT_EQ(p->collectiblesClaimed.at("Level"), std::vector<bool>{true});
    auto* bundle = game.Get<behaviorBundle>("cp", ct::behaviorBundle);
    EXPECT_TRUE(dynamic_cast<behaviorCheckpoint*>(bundle->GetBehavior(bt_checkpoint).get())->activated);
    for (int i = 0; i < 800 && !p->alive; ++i)
        game.Tick();
    EXPECT_TRUE(p->alive);
    EXPECT_EQ(game.Get<transform>("player", ct::transform)->position.x, 2.0f);
    for (const std::string& text : game.ErrorTexts())
        EXPECT_EQ(text, "Player missing magnetShader!");
}
