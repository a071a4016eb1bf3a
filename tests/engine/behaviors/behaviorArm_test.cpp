// The disc arm on the headless game: aiming while a mouse button is held, throwing on its
// release, discs sticking to walls and charging boxes, the swap key, and parked discs
// that stay parked.
#include "engine/behaviors/behaviorArm.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/parent/parent.h"
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/transform/transform.h"
#include "engine/systems/physicsstep.h"
#include "tests/engine/behaviors/armlevel.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

bool Zero(const vector4& v)
{
    return v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0;
}

using armlevel::Body;
using armlevel::Entity;
using armlevel::Place;
using armlevel::Table;
using gameharness::gameHarness;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;
constexpr float kStep = 8333333 / 1e9f;

// The arm's behaviour as the level holds it.
behaviorArm* Arm(const gameHarness& game)
{
    auto* bundle = game.Get<behaviorBundle>("theArm", ct::behaviorBundle);
    return bundle ? dynamic_cast<behaviorArm*>(bundle->GetBehavior(bt_arm).get()) : nullptr;
}

bool Shown(const gameHarness& game, const std::string& name)
{
    const auto* r = game.Get<renderer>(name, ct::renderer);
    return r && r->shaders.at(ShadingType::Color)->enabled;
}

// A disc's state as its parent, physics and renderer tell it.
struct discState
{
    std::string carrier;
    bool relative = false;
    bool isStatic = false;
    bool ghost = false;
    int pole = 0;
    bool shown = false;
};

discState StateOf(const gameHarness& game, const std::string& disc)
{
    discState s;
    if (const auto* link = game.Get<parent>(disc, ct::parent))
    {
        s.carrier = link->parentName;
        s.relative = link->relativeToParent;
    }
    if (const auto* p = game.Get<physics>(disc, ct::physics))
    {
        s.isStatic = p->isStatic;
        s.ghost = p->collider->isGhost;
        s.pole = p->rigidBody->magneticPole;
    }
    s.shown = Shown(game, disc);
    return s;
}

void ExpectParked(const gameHarness& game, const std::string& disc)
{
    const discState s = StateOf(game, disc);
    EXPECT_EQ(s.carrier, "theArm") << disc;
    EXPECT_TRUE(s.relative) << disc;
    EXPECT_TRUE(s.isStatic) << disc;
    EXPECT_TRUE(s.ghost) << disc;
    EXPECT_EQ(s.pole, 0) << disc;
    EXPECT_FALSE(s.shown) << disc;
}

// Holds the button long enough to arm (past the hold time), aiming at the pixel, and
// lets go; the throw lands in a later step.
void AimAndRelease(gameHarness& game, int button, int x, int y)
{
    game.MouseMove(x, y);
    game.MouseButton(button, true);
    game.Tick(30);
    game.MouseButton(button, false);
    game.Tick(2);
}

// Ticks until the predicate holds, at most `limit` ticks; false when it never did.
template <typename F> bool TickUntil(gameHarness& game, int limit, F holds)
{
    for (int i = 0; i < limit; ++i)
    {
        if (holds())
            return true;
        game.Tick();
    }
    return holds();
}

TEST(DiscArm, ALevelLoadParksBothDiscsOnTheArmAndHidesTheIndicator)
{
    // A story level is set up on the loading thread while the loading screen is the
    // visible space: the arm still finds the level's discs.
    for (const char* level : {"Level", "New_Vexo_Level1"})
    {
        gameHarness game({.levels = {"SplashScreen", "Level", "New_Vexo_Level1"}});
        armlevel::WriteArmAndDiscs(game, level);
        game.LoadLevel(level, 2);
        EXPECT_TRUE(game.ErrorTexts().empty()) << level << ": " << game.ErrorTexts().front();
        ASSERT_NE(Arm(game), nullptr) << level;
        EXPECT_EQ(Arm(game)->posDisc, game.Find("posDisc1")) << level;
        EXPECT_EQ(Arm(game)->negDisc, game.Find("negDisc1")) << level;
        EXPECT_EQ(Arm(game)->player, game.Find("hero")) << level;
        ExpectParked(game, "posDisc1");
        ExpectParked(game, "negDisc1");
        EXPECT_FALSE(Shown(game, "theArm")) << level;
    }
}

TEST(DiscArm, ALevelWithoutBothDiscsIsReportedOnce)
{
    gameHarness game;
    game.Write("GameData/Levels/Level/arm.json",
               Entity("theArm", "arm",
                      Place(0, 0) + R"(, "ct_behavior_bundle": {"bt_arm": {"radius": 2, "force": 150},
                                       "initialBehavior": "bt_arm"})"));
    game.LoadLevel("Level", 5);
    ASSERT_EQ(game.ErrorTexts().size(), 1u);
    EXPECT_EQ(game.ErrorTexts().front(), "One of the discs could not be found.");
}

TEST(DiscArm, HoldingTheRightButtonAimsAndReleasingThrowsThePositiveDisc)
{
    gameHarness game;
    armlevel::WriteArmAndDiscs(game, "Level");
    game.LoadLevel("Level", 2);

    // Aim at the right edge, level with the player: the indicator sits `radius` away.
    game.MouseMove(63, 24);
    game.MouseButton(kRight, true);
    game.Tick(30);
    ASSERT_TRUE(Arm(game)->throwArmed);
    EXPECT_TRUE(Shown(game, "theArm"));
    const transform* arm = game.Get<transform>("theArm", ct::transform);
    const float length = std::hypot(arm->position.x, arm->position.y);
    EXPECT_NEAR(length, 2.0f, 1e-5f);
    EXPECT_GT(arm->position.x, 1.5f);
    const vector4 aim = Arm(game)->aimDirection;
    EXPECT_NEAR(aim.x * aim.x + aim.y * aim.y, 1.0f, 1e-5f);
    EXPECT_NEAR(arm->rotation, std::atan2(aim.y, aim.x) - 1.5707964f, 1e-5f);

    game.MouseButton(kRight, false);
    const rigidBody* body = game.Get<physics>("posDisc1", ct::physics)->rigidBody.get();
    ASSERT_TRUE(TickUntil(game, 5, [&] { return body->velocity.x != 0.0f; }));
    // One step turns the throw's force (0.9 of the arm's) into velocity.
    EXPECT_NEAR(body->velocity.x, 150.0f * 0.9f * aim.x * body->inverseMass * kStep, 1e-3f);
    const discState thrown = StateOf(game, "posDisc1");
    EXPECT_FALSE(thrown.relative);
    EXPECT_FALSE(thrown.isStatic);
    EXPECT_FALSE(thrown.ghost);
    EXPECT_EQ(thrown.pole, 1);
    EXPECT_TRUE(thrown.shown);
    ExpectParked(game, "negDisc1");

    // The hold's end hides the indicator.
    game.Tick(3);
    EXPECT_FALSE(Shown(game, "theArm"));
}

TEST(DiscArm, TheLeftButtonThrowsTheNegativeDiscAndTheMiddleButtonDisarms)
{
    gameHarness game;
    armlevel::WriteArmAndDiscs(game, "Level");
    game.LoadLevel("Level", 2);
    AimAndRelease(game, kLeft, 0, 24);
    const rigidBody* body = game.Get<physics>("negDisc1", ct::physics)->rigidBody.get();
    ASSERT_TRUE(TickUntil(game, 5, [&] { return body->velocity.x != 0.0f; }));
    EXPECT_LT(body->velocity.x, 0.0f);
    const discState thrown = StateOf(game, "negDisc1");
    EXPECT_EQ(thrown.pole, -1);
    EXPECT_FALSE(thrown.relative);
    ExpectParked(game, "posDisc1");

    // Disarmed: a later release, however long the hold before it, throws nothing until
    // another hold arms the arm again.
    game.MouseButton(kMiddle, true);
    game.MouseButton(kMiddle, false);
    game.Tick(3);
    EXPECT_FALSE(Arm(game)->throwArmed);
    game.MouseButton(kRight, true);
    game.MouseButton(kRight, false);
    game.Tick(4);
    ExpectParked(game, "posDisc1");
}

// The arm at the origin with a wall and a box on either side of it, aimed along x.
void WriteWallAndBoxes(gameHarness& game)
{
    armlevel::WriteArmAndDiscs(game, "Level", 400);
    game.Write("GameData/Levels/Level/wall.json",
               Entity("eastWall", "stickableWall",
                      Place(4, 0, 1, 8) + ", " + Body(true, false) + ", " + Table("stickableWall")));
    game.Write("GameData/Levels/Level/box.json",
               Entity("westBox", "chargeableBox",
                      Place(-4, 0, 1, 8) + ", " + Body(true, false) + ", " + Table("chargeableBox")));
}

TEST(DiscArm, ADiscSticksToAWallWhereItTouchedIt)
{
    gameHarness game;
    WriteWallAndBoxes(game);
    game.LoadLevel("Level", 2);
    AimAndRelease(game, kRight, 63, 24);
    ASSERT_TRUE(TickUntil(game, 240, [&] { return StateOf(game, "posDisc1").carrier == "eastWall"; }));
    const discState stuck = StateOf(game, "posDisc1");
    EXPECT_TRUE(stuck.relative);
    EXPECT_EQ(stuck.pole, 1);
    EXPECT_FALSE(stuck.isStatic);
    EXPECT_FALSE(stuck.ghost);
    EXPECT_TRUE(Arm(game)->posDiscStuck);
    EXPECT_FALSE(Arm(game)->negDiscStuck);
    const parent* link = game.Get<parent>("posDisc1", ct::parent);
    // It touched the wall's west face: the offset keeps it there, left of the centre.
    EXPECT_LT(link->offset.x, -0.25f);
    EXPECT_GT(link->offset.x, -1.0f);
    EXPECT_TRUE(game.Get<physics>("posDisc1", ct::physics)->rigidBody->rotationalLock);

    // Carried by the wall from then on.
    game.Tick(60);
    const vector4 at = game.Get<transform>("posDisc1", ct::transform)->position;
    EXPECT_NEAR(at.x, 4.0f + link->offset.x, 0.05f);
    EXPECT_NEAR(at.y, link->offset.y, 0.05f);
}

TEST(DiscArm, ADiscChargesABoxAndTheOtherDiscSendsItHome)
{
    gameHarness game;
    WriteWallAndBoxes(game);
    game.LoadLevel("Level", 2);

    AimAndRelease(game, kRight, 0, 24);
    ASSERT_TRUE(TickUntil(game, 240, [&] { return StateOf(game, "posDisc1").carrier == "westBox"; }));
    discState onBox = StateOf(game, "posDisc1");
    EXPECT_TRUE(onBox.relative);
    EXPECT_TRUE(onBox.isStatic);
    EXPECT_TRUE(onBox.ghost);
    EXPECT_EQ(onBox.pole, 0);
    EXPECT_TRUE(Zero(game.Get<parent>("posDisc1", ct::parent)->offset));
    const rigidBody* box = game.Get<physics>("westBox", ct::physics)->rigidBody.get();
    EXPECT_EQ(box->magneticPole, 1);
    EXPECT_FLOAT_EQ(box->magneticStrength, 200.0f);
    EXPECT_FLOAT_EQ(box->magnetRange, 3.0f);
    EXPECT_TRUE(Arm(game)->posDiscStuck);

    // The negative disc lands on the same box: the box turns negative and the positive
    // disc goes back to the arm, keeping its stuck flag until it is thrown.
    AimAndRelease(game, kLeft, 0, 24);
    ASSERT_TRUE(TickUntil(game, 240, [&] { return StateOf(game, "negDisc1").carrier == "westBox"; }));
    EXPECT_EQ(box->magneticPole, -1);
    ExpectParked(game, "posDisc1");
    EXPECT_TRUE(Arm(game)->posDiscStuck);
    EXPECT_TRUE(Arm(game)->negDiscStuck);

    // Thrown again, the negative disc leaves the box without its pole; the strength and
    // range the disc gave it stay.
    AimAndRelease(game, kLeft, 63, 24);
    EXPECT_EQ(box->magneticPole, 0);
    EXPECT_FLOAT_EQ(box->magneticStrength, 200.0f);
    EXPECT_FALSE(Arm(game)->negDiscStuck);
}

TEST(DiscArm, TheSwapKeyExchangesTwoStuckDiscsAndTheirBoxesPoles)
{
    gameHarness game;
    armlevel::WriteArmAndDiscs(game, "Level", 400);
    for (const auto& [name, x] : {std::pair{"eastBox", 4.0f}, std::pair{"westBox", -4.0f}})
        game.Write(std::string("GameData/Levels/Level/") + name + ".json",
                   Entity(name, "chargeableBox",
                          Place(x, 0, 1, 8) + ", " + Body(true, false) + ", " + Table("chargeableBox")));
    game.LoadLevel("Level", 2);

    // With one disc stuck the key does nothing.
    AimAndRelease(game, kRight, 63, 24);
    ASSERT_TRUE(TickUntil(game, 240, [&] { return StateOf(game, "posDisc1").carrier == "eastBox"; }));
    game.KeyDown('I');
    game.KeyUp('I');
    game.Tick(4);
    EXPECT_EQ(StateOf(game, "posDisc1").carrier, "eastBox");

    AimAndRelease(game, kLeft, 0, 24);
    ASSERT_TRUE(TickUntil(game, 240, [&] { return StateOf(game, "negDisc1").carrier == "westBox"; }));
    game.KeyDown('I');
    game.KeyUp('I');
    game.Tick(4);
    EXPECT_EQ(StateOf(game, "posDisc1").carrier, "westBox");
    EXPECT_EQ(StateOf(game, "negDisc1").carrier, "eastBox");
    EXPECT_EQ(game.Get<physics>("westBox", ct::physics)->rigidBody->magneticPole, 1);
    EXPECT_EQ(game.Get<physics>("eastBox", ct::physics)->rigidBody->magneticPole, -1);
    game.Tick(30);
    EXPECT_NEAR(game.Get<transform>("posDisc1", ct::transform)->position.x, -4.0f, 1e-4f);
}

TEST(DiscArm, AParkedDiscOverABoxOrAWallNeitherSticksNorGathersSpeed)
{
    gameHarness game;
    armlevel::WriteArmAndDiscs(game, "Level");
    // The arm is never moved (no button is held), so the parked discs sit on both.
    game.Write("GameData/Levels/Level/box.json",
               Entity("underBox", "chargeableBox",
                      Place(0, 0, 2, 2) + ", " + Body(true, false) + ", " + Table("chargeableBox")));
    game.Write("GameData/Levels/Level/wall.json",
               Entity("underWall", "stickableWall",
                      Place(0, 0, 2, 2) + ", " + Body(true, false) + ", " + Table("stickableWall")));
    game.LoadLevel("Level", 2);
    game.Tick(10000);
    for (const char* disc : {"posDisc1", "negDisc1"})
    {
        ExpectParked(game, disc);
        const rigidBody* body = game.Get<physics>(disc, ct::physics)->rigidBody.get();
        EXPECT_TRUE(Zero(body->velocity)) << disc;
        const vector4 at = game.Get<transform>(disc, ct::transform)->position;
        EXPECT_NEAR(at.x, 0.0f, 0.05f) << disc;
        EXPECT_NEAR(at.y, 0.0f, 0.05f) << disc;
    }
    EXPECT_FALSE(Arm(game)->posDiscStuck);
    EXPECT_FALSE(Arm(game)->negDiscStuck);
    EXPECT_EQ(game.Get<physics>("underBox", ct::physics)->rigidBody->magneticPole, 0);
}

} // namespace
