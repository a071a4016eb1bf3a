// Moving platforms in the headless game: the physics system carries them by the velocity
// the behaviour sets, and the behaviour turns them round one step past each bound.
#include "tests/engine/behaviors/playerlevel.h"

#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

TEST(MovablePlatform, ItTravelsBetweenItsBoundsAlongItsOwnAxisOnly)
{
    struct row
    {
        const char* what;
        bool horizontal;
        bool startsPositive;
        float pos, neg; // the range on the moving axis; the other axis gets 0.25 both ways
    };
    const row rows[] = {
        {"horizontal, starting right", true, true, 1.0f, 0.5f},
        {"horizontal, starting left", true, false, 0.75f, 1.25f},
        {"vertical, starting up", false, true, 0.5f, 1.0f},
    };
    const float speed = 2.0f;
    const float step = speed * kDt;
    for (const row& r : rows)
    {
        gameHarness game;
        const float px = r.horizontal ? r.pos : 0.25f, nx = r.horizontal ? r.neg : 0.25f;
        const float py = r.horizontal ? 0.25f : r.pos, ny = r.horizontal ? 0.25f : r.neg;
        WriteLevel(
            game, {{"lift",
                    Entity("lift", "lift",
                           {Transform(2, 5, 3, 0.5f), Physics(true), Table("moving platform"),
                            Bundle("\"bt_movPlatform\": {\"platformSpeed\": 2, \"posXRange\": " + Number(px) +
                                       ", \"negXRange\": " + Number(nx) + ", \"posYRange\": " + Number(py) +
                                       ", \"negYRange\": " + Number(ny) +
                                       ", \"isMovingRight\": " + (r.startsPositive ? "true" : "false") +
                                       ", \"movesHorizontally\": " + (r.horizontal ? "true" : "false") + "}",
                                   "bt_movPlatform")})}});
        game.LoadLevel("Level", 0);
        const float lo = (r.horizontal ? 2.0f : 5.0f) - r.neg;
        const float hi = (r.horizontal ? 2.0f : 5.0f) + r.pos;
        float lowest = 100, highest = -100;
        int reversals = 0;
        float previousVelocity = r.startsPositive ? speed : -speed;
        for (int i = 0; i < 600; ++i)
        {
            game.Tick();
            const vector4 p = game.Get<transform>("lift", ct::transform)->position;
            const vector4 v = BodyOf(game, "lift")->velocity;
            const float along = r.horizontal ? p.x : p.y;
            const float velocity = r.horizontal ? v.x : v.y;
            ASSERT_EQ(r.horizontal ? p.y : p.x, r.horizontal ? 5.0f : 2.0f) << r.what << ", step " << i;
            ASSERT_EQ(r.horizontal ? v.y : v.x, 0.0f) << r.what;
            // Beyond a bound the velocity points back at once; between them it is kept.
            if (along > hi)
                ASSERT_EQ(velocity, -speed) << r.what << ", step " << i;
            else if (along < lo)
                ASSERT_EQ(velocity, speed) << r.what << ", step " << i;
            else
                ASSERT_EQ(velocity, previousVelocity) << r.what << ", step " << i;
            reversals += velocity != previousVelocity;
            previousVelocity = velocity;
            lowest = std::min(lowest, along);
            highest = std::max(highest, along);
        }
        // It overshoots each bound by at most one step's travel, and keeps going.
        EXPECT_GT(highest, hi) << r.what;
        EXPECT_LE(highest, hi + step * 1.001f) << r.what;
        EXPECT_LT(lowest, lo) << r.what;
        EXPECT_GE(lowest, lo - step * 1.001f) << r.what;
        EXPECT_GE(reversals, 4) << r.what;
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}
