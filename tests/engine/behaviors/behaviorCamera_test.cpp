// The camera behaviour following the player in the headless game: the look-ahead offset
// chosen from the player's motion, the slide toward it, and camera-weight zones.
#include "engine/graphics/camera.h"
#include "tests/engine/behaviors/playerlevel.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

namespace
{

// The camera's file, named so that it loads after the player's: it then updates after
// the player in each step and sees the velocity the player has just set, not what the
// floor's friction left of it.
const char* const kCameraFile = "view";

// Each motion has its own distance and time: idle is 1 unit over 4 s, running 3 units over 2 s,
// falling (3, -3) over 0.5 s. The trigger of 6 is why the tests below wait for a vertical speed of
// -7 or 8 before they look at the offset.
const char* const kSettings = R"("distRunning": 3, "distFalling": {"x": 3, "y": -3}, "yVelocityTrigger": 6,
    "distanceIdle": 1, "timeToGetToDistRunning": 2, "timeToDistFalling": 0.5, "timeToDistlIdle": 4)";

// Built on vector4's own operator!=, so what counts as equal is decided there and not here.
bool Same(const vector4& a, const vector4& b)
{
    return !(a != b);
}

// The camera sits where its slide puts it after moveElapsed of `slide` seconds, and the
// render camera and the camera entity are there too.
void ExpectOnTheSlide(gameHarness& game, const vector4& offset, float slide, const std::string& what)
{
    behaviorCamera* c = CameraOf(game);
    const vector4 p = game.Get<transform>("player", ct::transform)->position;
    EXPECT_TRUE(Same(c->lastOffset, offset))
        << what << ": offset " << c->lastOffset.x << ", " << c->lastOffset.y;
    EXPECT_LE(c->moveElapsed, slide) << what;
    // The goal is the player's current position plus the offset, so it moves along with a running
    // player. With 1 s of a 4 s slide elapsed, f is 0.25 and the camera must be a quarter of the
    // way from s to g. A zero slide time must not be passed in, because it is the divisor of f.
    const vector4 g = p + offset;
    const vector4& s = c->moveStart;
    const float f = c->moveElapsed / slide;
    EXPECT_NEAR(c->cameraPosition.x, s.x + (g.x - s.x) * f, 1e-4f) << what;
    EXPECT_NEAR(c->cameraPosition.y, s.y + (g.y - s.y) * f, 1e-4f) << what;
    EXPECT_EQ(c->cameraPosition.z, 0.0f) << what;
    EXPECT_EQ(cameraTransform->position.x, c->cameraPosition.x) << what;
    EXPECT_EQ(cameraTransform->position.y, c->cameraPosition.y) << what;
    // The render camera keeps a depth of -12 while the behaviour's own position stays at z 0, so
    // the two are compared by x and y, and z is checked apart.
    EXPECT_EQ(cameraTransform->position.z, -12.0f) << what;
    EXPECT_TRUE(Same(game.Get<transform>("camera", ct::transform)->position, c->cameraPosition)) << what;
}

} // namespace

TEST(CameraBehavior, TheOffsetAndItsSlideTimeFollowThePlayersMotion)
{
    enum motion
    {
        stand,
        stepLeft,
        run,
        fall,
        rise,
    };
    struct row
    {
        const char* what;
        motion m;
        vector4 offset;
        float slide;
    };
    // The expected offsets are the settings with signs applied: facing left mirrors the idle
    // distance to -1, and rising turns the y of distFalling from -3 into 3 while keeping its 0.5
    // s.
    const row rows[] = {
        {"standing, facing right", stand, {1, 0, 0, 0}, 4},
        {"standing, facing left", stepLeft, {-1, 0, 0, 0}, 4},
        {"running", run, {3, 0, 0, 0}, 2},
        {"falling fast", fall, {3, -3, 0, 0}, 0.5f},
        {"rising fast", rise, {3, 3, 0, 0}, 0.5f},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        // A fall needs room to reach a speed of 7 before the floor ends it; the other motions
        // start close to the floor.
        const float height = r.m == fall ? 40.0f : 0.5f;
        WriteLevel(game, {{"player", Player(0, height, "\"jumpSpeed\": 9")},
                          {"floor", Floor("floor", -200, 200, 0)},
                          {kCameraFile, Camera(0, 2, kSettings)}});
        // No step is run by the load, so the check below sees the camera at its entity's (0, 2)
        // before any slide has begun.
        game.LoadLevel("Level", 0);
        behaviorCamera* c = CameraOf(game);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(cameraTransform->position.y, 2.0f) << "the camera starts where its entity is";
        game.Tick(30);
        switch (r.m)
        {
        case stand:
            break;
        // A short press turns the player round, and the 60 steps after the release let it come to
        // rest. What is left is the idle offset, now on the left side.
        case stepLeft:
            game.KeyDown('A');
            game.Tick(8);
            game.KeyUp('A');
            game.Tick(60);
            break;
        // The key stays down, so the player is still running when the offset is checked. The 40
        // steps last a third of a second, which leaves the 2 s slide unfinished.
        case run:
            game.KeyDown('D');
            game.Tick(40);
            break;
        case fall:
            // The step limit keeps a player that never gets this fast from hanging the test; the
            // offset check then fails instead.
            for (int i = 0; i < 200 && BodyOf(game, "player")->velocity.y > -7; ++i)
                game.Tick();
            break;
        case rise:
            game.KeyDown(' ');
            for (int i = 0; i < 10 && BodyOf(game, "player")->velocity.y < 8; ++i)
                game.Tick();
            break;
        }
        ExpectOnTheSlide(game, r.offset, r.slide, r.what);
        if (r.m == stand)
        {
            // After the whole slide time the camera stays on its goal.
            game.Tick(500);
            ExpectOnTheSlide(game, r.offset, r.slide, r.what);
            // The elapsed time is capped at the slide's length: 30 and 500 steps are about 4.4 s,
            // yet it reads exactly 4. That makes f equal to 1 and puts the camera on the goal.
            EXPECT_EQ(c->moveElapsed, 4.0f);
            const vector4 p = game.Get<transform>("player", ct::transform)->position;
            EXPECT_NEAR(c->cameraPosition.x, p.x + 1, 1e-5f);
            EXPECT_NEAR(c->cameraPosition.y, p.y, 1e-5f);
        }
        // The message is built just when the check fails, which means the list has an entry, so
        // front() is not called on an empty one.
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

// With a slide time of 0 the fraction elapsed / time would be 0 / 0, which is NaN and would spread
// into the camera's position. The camera has to stand at the full idle distance of 2 instead.
TEST(CameraBehavior, ASlideOfNoLengthArrivesAtOnce)
{
    gameHarness game;
    WriteLevel(game, {{"player", Player(0, 0.5f)},
                      {"floor", Floor("floor", -200, 200, 0)},
                      {"camera", Camera(0, 2, R"("distanceIdle": 2, "timeToDistlIdle": 0)")}});
    game.LoadLevel("Level", 60);
    behaviorCamera* c = CameraOf(game);
    const vector4 p = game.Get<transform>("player", ct::transform)->position;
    EXPECT_FALSE(std::isnan(c->cameraPosition.x));
    EXPECT_FLOAT_EQ(c->cameraPosition.x, p.x + 2);
    EXPECT_FLOAT_EQ(c->cameraPosition.y, p.y);
    EXPECT_FLOAT_EQ(cameraTransform->position.x, p.x + 2);
}

TEST(CameraBehavior, WeightZonesAroundThePlayerHoldTheViewStill)
{
    // Zones sit around the player at (5, 2) or (-4, 6) and span 20 x 20; "far" is one
    // that does not reach it.
    const std::string lockX =
        R"("ct_cameraWeight": {"xLock": true, "yLock": false, "ofset": {"x": 1, "y": 7}})";
    const std::string lockBoth =
        R"("ct_cameraWeight": {"xLock": true, "yLock": true, "ofset": {"x": 1, "y": 7}})";
    struct zone
    {
        float x, y;
        std::string weight; // empty: a zone without the component
    };
    struct row
    {
        const char* what;
        std::vector<zone> zones; // in list order
        float cameraX, cameraY;  // relative to the player's x, absolute y (nan: the player's)
        bool weighted;
    };
    const float follow = NAN;
    // A locked axis takes the zone's centre plus its offset: x is 5 + 1 = 6, y is 2 + 7 = 9. A
    // plain zone sets both axes to its centre and lets the scan go on, so in the fifth row y stays
    // 6 from the plain zone while x is replaced by 6 from the weighted one. In the fourth row the
    // weighted zone comes first, and (-4, 6) is not reached.
    const row rows[] = {
        {"x locked at the centre plus the offset", {{5, 2, lockX}}, 6, follow, true},
        {"both locked", {{5, 2, lockBoth}}, 6, 9, true},
        {"no component: the zone's centre", {{5, 2, ""}}, 5, 2, true},
        {"the first weighted zone stops the scan", {{5, 2, lockX}, {-4, 6, ""}}, 6, follow, true},
        {"a later weighted zone overrides a plain one", {{-4, 6, ""}, {5, 2, lockX}}, 6, 6, true},
        {"a zone that does not reach the player", {{40, 2, lockBoth}}, 1, follow, false},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        WriteLevel(game, {{"player", Player(0, 0.5f)},
                          {"floor", Floor("floor", -200, 200, 0)},
                          {kCameraFile, Camera(0, 2, kSettings)}});
        for (size_t i = 0; i < r.zones.size(); ++i)
        {
            const zone& z = r.zones[i];
            std::string text =
                Entity("zone" + std::to_string(i), "cam_weight", {Transform(z.x, z.y, 20, 20)});
            // The component goes in just before the closing brace of the entity's text, so that
            // brace must be the last character.
            if (!z.weight.empty())
                text.insert(text.size() - 1, ", " + z.weight);
            game.Write("GameData/Levels/Level/zone" + std::to_string(i) + ".json", text);
        }
        game.LoadLevel("Level", 600); // past every slide time
        behaviorCamera* c = CameraOf(game);
        const vector4 p = game.Get<transform>("player", ct::transform)->position;
        // A cameraX of 1 marks the row that follows the player and stands for the idle distance
        // from it. The other rows give absolute positions.
        EXPECT_NEAR(c->cameraPosition.x, r.cameraX + (r.cameraX == 1 ? p.x : 0), 1e-4f) << r.what;
        EXPECT_NEAR(c->cameraPosition.y, std::isnan(r.cameraY) ? p.y : r.cameraY, 1e-4f) << r.what;
        // A zone replaces the slide time as well as the goal: the elapsed time ends at weightTime
        // inside one and at the idle 4 s outside.
        EXPECT_EQ(c->moveElapsed, r.weighted ? c->weightTime : 4.0f) << r.what;
    }
}

TEST(CameraBehavior, LevelCamerasKeepTheirArchetypesSettings)
{
    gameHarness game;
    game.Write("GameData/Ents/camera.json",
               Camera(0, 0, R"("distRunning": 5, "distFalling": {"x": 2, "y": -4}, "yVelocityTrigger": 3,
                              "distanceIdle": 0.5, "timeToGetToDistRunning": 1, "timeToDistFalling": 0.25,
                              "timeToDistlIdle": 0.75)"));
    // The level's camera brings nothing but a transform, so the values checked below can come only
    // from the archetype file, which has to be written before the load.
    WriteLevel(game, {{"camera", Entity("camera", "camera", {Transform(0, 1)})}});
    game.LoadLevel("Level", 1);
    behaviorCamera* c = CameraOf(game);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->distRunning, 5.0f);
    EXPECT_TRUE(Same(c->distFalling, {2, -4, 0, 0}));
    EXPECT_EQ(c->yVelocityTrigger, 3.0f);
    EXPECT_EQ(c->distanceIdle, 0.5f);
    EXPECT_EQ(c->timeToGetToDistRunning, 1.0f);
    EXPECT_EQ(c->timeToDistFalling, 0.25f);
    EXPECT_EQ(c->timeToDistlIdle, 0.75f);
}
