// The player on scripted keys and buttons over fixed game steps: running, jumping,
// coyote time, god mode, polarity, and tuning that survives the archetype's copy.
#include "engine/component/animation/animation.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/input/inputflags.h"
#include "tests/engine/behaviors/playerlevel.h"

#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

namespace
{

// A player standing on a wide floor (or, with `y`, dropped from that height).
void StandingPlayer(gameHarness& game, float y = 0.5f, const std::string& tuning = "",
                    const std::string& level = "Level")
{
    // The entity files must be on disk before LoadLevel. The level name is a parameter because
    // some tests below need a particular level, such as the main menu. The floor spans -200 to
    // 200, so a run of a few seconds stays on it.
    game.Write("GameData/Levels/" + level + "/player.json", Player(0, y, tuning));
    game.Write("GameData/Levels/" + level + "/floor.json", Floor("floor", -200, 200, 0));
    game.LoadLevel(level, 0);
}

float Vx(gameHarness& game)
{
    return BodyOf(game, "player")->velocity.x;
}

float Vy(gameHarness& game)
{
    return BodyOf(game, "player")->velocity.y;
}

// Ticks until the player holds a direction (the key has arrived, and the step that read
// it has moved the player); false after `limit` ticks.
bool TickUntilMoving(gameHarness& game, int limit = 10)
{
    // The check follows the tick, so on return the step that read the key has already set the
    // velocity and callers can compare it with the first-step value at once. The limit keeps a key
    // that never takes effect from hanging the test.
    for (int i = 0; i < limit; ++i)
    {
        game.Tick();
        if (PlayerOf(game)->moveDirection.x != 0.0f)
            return true;
    }
    return false;
}

textureShaderHandler* Sprite(gameHarness& game)
{
    // The result is null without a renderer or when the texture pass has another type. A renderer
    // without a texture pass makes at() throw instead.
    auto* r = game.Get<renderer>("player", ct::renderer);
    return r ? dynamic_cast<textureShaderHandler*>(r->shaders.at(ShadingType::Texture).get()) : nullptr;
}

std::string Animation(gameHarness& game)
{
    return game.Get<animation>("player", ct::animation)->currentAnimation;
}

bool Wanted(gameHarness& game, const char* event)
{
    return game.Get<sound>("player", ct::sound)->IsPlaying(event);
}

// The sum of `steps` game steps, added up as the game adds them.
float Steps(int steps)
{
    // Repeated float addition rounds differently from steps * kDt. The tests compare air times
    // with exact equality, so this sum has to gather the same rounding error as the player's own
    // counter.
    float t = 0.0f;
    for (int i = 0; i < steps; ++i)
        t += kDt;
    return t;
}

} // namespace

// Each key is held from a standstill for 62 steps and the speed compared exactly at every one,
// then released and pressed again to show that nothing of the first run is left over.
TEST(PlayerControl, RunningBuildsUpTheGroundRatioAndClampsAtTheTopSpeed)
{
    struct row
    {
        int64_t key;
        float direction;
        bool facesLeft;
    };
    const row rows[] = {{'D', 1, false}, {39, 1, false}, {'A', -1, true}, {37, -1, true}};
    for (const row& r : rows)
    {
        // A new game for each row keeps held keys and ratios of one row out of the next.
        gameHarness game;
        StandingPlayer(game);
        game.Tick(30); // settled on the floor
        behaviorPlayer* p = PlayerOf(game);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();

        game.KeyDown(r.key);
        ASSERT_TRUE(TickUntilMoving(game)) << r.key;
        float ratio = 0.0f;
        // TickUntilMoving has already run the first moving step, so the body checks before it
        // ticks. The count of 62 takes in the 61st step, where full speed is reached, and one
        // beyond it, where the clamp has to hold the speed.
        for (int step = 1; step <= 62; ++step)
        {
            // The ratio is summed in float, a step at a time, because the comparison below is
            // exact. With 120 steps a second it is about 0.5 at step 30, which gives 2.75 for D
            // and -2.75 for A.
            ratio += kDt * 2.0f;
            const float expected = std::clamp(ratio * r.direction * 5.5f, -5.5f, 5.5f);
            ASSERT_EQ(Vx(game), expected) << "key " << r.key << ", step " << step;
            // Full speed is reached in the 61st step, which also sets the air ratio.
            EXPECT_EQ(p->airRatio, step >= 61 ? 1.0f : 0.0f) << "key " << r.key << ", step " << step;
            game.Tick();
        }
        EXPECT_EQ(Sprite(game)->texFlip.horizontal, r.facesLeft) << r.key;
        EXPECT_EQ(Animation(game), "Run") << r.key;

        // Released: both ratios start again from zero, so the next run does too.
        game.KeyUp(r.key);
        // The release takes a few ticks to reach the player, so this waits for the direction to
        // drop to zero, four ticks at most. One further step runs before the ratios are read.
        for (int i = 0; i < 4 && p->moveDirection.x != 0.0f; ++i)
            game.Tick();
        game.Tick();
        EXPECT_EQ(p->groundRatio, 0.0f) << r.key;
        EXPECT_EQ(p->airRatio, 0.0f) << r.key;
        EXPECT_EQ(Animation(game), "Idle") << r.key;
        game.Tick(60);
        game.KeyDown(r.key);
        ASSERT_TRUE(TickUntilMoving(game)) << r.key;
        // This is the speed of step 1 again. A ratio kept from the first run would give a higher
        // speed here, up to the full 5.5.
        EXPECT_EQ(Vx(game), std::clamp(kDt * 2.0f * r.direction * 5.5f, -5.5f, 5.5f)) << r.key;
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

// A player in free fall gets one key for each row. The result depends on how the key's direction
// relates to the motion: a zero ratio steers up from nothing, an opposite key subtracts a fixed
// amount for each step, and a speed above the top is cut to it.
TEST(PlayerControl, InTheAirAKeySteersBrakesOrCapsTheSpeed)
{
    // With 120 steps a second steer is about 0.092 and brake about 0.058. Both are built from kDt
    // in float because the velocities are compared exactly.
    const float steer = kDt * 2.0f * 5.5f; // one step of air steering from a zero ratio
    const float brake = kDt * 7.0f;
    struct row
    {
        const char* what;
        float startSpeed;
        int64_t key;
        float firstStep; // the velocity after the first step that reads the key
    };
    // The last row shows that the cap is not gradual: 8 becomes 5.5 within a single step, while
    // braking from 3 takes off only about 0.058 in its first.
    const row rows[] = {
        {"from rest, left", 0, 'A', -steer},
        {"from rest, right", 0, 'D', steer},
        {"moving right, left held: brakes", 3, 'A', 3 - brake},
        {"moving right faster than the top speed", 8, 'D', 5.5f},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        // No floor is written in this test, so the player cannot land while the braking row runs
        // through its many steps.
        std::string player = Player(0, 30.0f);
        const std::string body = "\"ct_rigidBody\": {";
        // The velocity is spliced in as the first member of the rigid body object. If that opening
        // text were not found, replace would throw on the npos position rather than leave the
        // speed at zero unnoticed.
        player.replace(player.find(body), body.size(), body + "\"velocity\": " + Vec(r.startSpeed, 0) + ", ");
        game.Write("GameData/Levels/Level/player.json", player);
        game.LoadLevel("Level", 3);
        behaviorPlayer* p = PlayerOf(game);
        ASSERT_TRUE(p->airborne) << r.what;
        // The start speed must come through the first steps of falling unchanged, or the exact
        // first-step values would not hold.
        ASSERT_EQ(Vx(game), r.startSpeed) << r.what;
        game.KeyDown(r.key);
        ASSERT_TRUE(TickUntilMoving(game)) << r.what;
        EXPECT_EQ(Vx(game), r.firstStep) << r.what;
        if (r.startSpeed != 3)
            continue;
        // Braking goes on step by step until the motion turns; from then on the ratio,
        // which the turn reset, builds up in the new direction.
        float expected = r.firstStep;
        // From 3, at about 0.058 a step, the speed first drops below zero in the 52nd braking
        // step, at about -0.033. That value still comes from braking, so the loop checks it as
        // well.
        while (expected >= 0.0f)
        {
            game.Tick();
            expected = expected - brake;
            ASSERT_EQ(Vx(game), expected) << r.what;
        }
        game.Tick();
        // The speed is now set from the ratio and not added to: it is -steer, about -0.092, and
        // not the remaining -0.033 less steer.
        EXPECT_EQ(Vx(game), -steer) << r.what;
    }
}

TEST(PlayerControl, AJumpTakesOffAtJumpSpeedAndShowsRisePeakAndFall)
{
    // The per-step fall of the velocity, measured on a first run, gives a take-off speed
    // whose flight passes through the peak band in one step.
    float perStep = 0.0f;
    {
        // The probe falls freely, so the difference between two neighbouring steps is what gravity
        // takes from the velocity in one step. It has its own scope, so this game is gone before
        // the measured one starts.
        gameHarness probe;
        StandingPlayer(probe, 3.0f);
        probe.Tick(3);
        const float a = Vy(probe);
        probe.Tick();
        perStep = a - Vy(probe);
    }
    // The peak band used below runs from -0.013 to 0.013, 0.026 wide. A fall of more than 0.05 a
    // step means that at most one step can lie inside it.
    ASSERT_GT(perStep, 0.05f);
    // Forty steps after take-off the velocity is about 0.001, inside the band. If perStep were
    // 0.08, the speed would be 3.201 and the steps around the top 0.081, 0.001 and -0.079. An
    // arbitrary jump speed could step right over the band and never show the peak.
    const float jumpSpeed = perStep * 40.0f + 0.001f;
    gameHarness game;
    StandingPlayer(game, 0.5f, "\"jumpSpeed\": " + Number(jumpSpeed));
    game.Tick(30);
    behaviorPlayer* p = PlayerOf(game);

    game.KeyDown(' ');
    bool jumped = false;
    // The loop stops in the very step that takes off, so the speed below is read before gravity
    // has reduced it.
    for (int i = 0; i < 6 && !jumped; ++i)
    {
        game.Tick();
        jumped = Vy(game) > 0.0f;
    }
    ASSERT_TRUE(jumped);
    EXPECT_FLOAT_EQ(Vy(game), p->jumpSpeed);
    EXPECT_FALSE(p->canJump);
    EXPECT_EQ(Animation(game), "Begin Jump");
    EXPECT_TRUE(Wanted(game, "event:/sfx/player/jump"));
    EXPECT_FALSE(Wanted(game, "event:/sfx/player/jump_landing"));

    std::vector<std::string> phases;
    // A player who cannot jump is still in flight, so canJump turning true again marks the
    // landing. The 200 steps bound the wait if it never comes.
    for (int i = 0; i < 200 && p->canJump == false; ++i)
    {
        game.Tick();
        // The landing step is left out, because the animation shown there need not match the
        // velocity that is left.
        if (p->canJump)
            break;
        const double vy = Vy(game);
        const char* expected = vy > 0.013 ? "Begin Jump" : vy < -0.013 ? "Fall Jump" : "Peak Jump";
        ASSERT_EQ(Animation(game), expected) << "vy " << vy;
        // Runs of the same phase are stored once, so the comparison after the loop checks the
        // order and fails if a phase is skipped or comes back.
        if (phases.empty() || phases.back() != expected)
            phases.push_back(expected);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"Begin Jump", "Peak Jump", "Fall Jump"}));
    EXPECT_TRUE(p->canJump); // landed
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

// The limit is tested on both sides with exact step counts: 30 steps in the air, a quarter of a
// second, still allow a jump, and 31 do not. The row with 3 shows that a player who has never
// touched the ground has the same allowance.
TEST(PlayerControl, CoyoteTimeAllowsAJumpAfterThirtyStepsInTheAirNotThirtyOne)
{
    struct row
    {
        int stepsInAir; // counted air time when the key is read
        bool jumps;
    };
    for (const row r : {row{30, true}, row{31, false}, row{3, true}})
    {
        gameHarness game;
        StandingPlayer(game, 8.0f); // falling from the start, never landed
        behaviorPlayer* p = PlayerOf(game);
        // A key queued now is pumped in the next tick and read two ticks later.
        const float before = Steps(r.stepsInAir - 2);
        for (int i = 0; i < 200 && p->airTime < before; ++i)
            game.Tick();
        // Exact equality matters: if the loop ran out or stopped a step late, the key would be
        // read at another air time and the row would test the wrong side of the limit. For 30 the
        // key is queued at 28 steps.
        ASSERT_EQ(p->airTime, before);
        game.KeyDown('W');
        game.Tick(2);
        ASSERT_EQ(p->airTime, Steps(r.stepsInAir));
        // Still falling here, so an upward speed after the next tick can only come from the step
        // that reads the key.
        ASSERT_LT(Vy(game), 0.0f);
        game.Tick();
        EXPECT_EQ(Vy(game) > 0.0f, r.jumps) << r.stepsInAir;
        // A jump uses up canJump, while a refused one leaves it set. The air time alone turns the
        // late press down.
        EXPECT_EQ(p->canJump, !r.jumps) << r.stepsInAir;
    }
}

// Two conditions are told apart: a jump needs a fresh press, and without god mode it also needs a
// landing since the last one. God mode removes the second condition but not the first, as its held
// row shows.
TEST(PlayerControl, OneJumpPerLandingAndPerPressUnlessGodModeLiftsTheLanding)
{
    struct row
    {
        const char* what;
        bool godMode;
        bool releaseBetween;
        bool secondJumps;
    };
    const row rows[] = {
        {"again in the air, released", false, true, false},
        {"again in the air, held", false, false, false},
        {"god mode, released", true, true, true},
        {"god mode, held", true, false, false},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        StandingPlayer(game);
        game.Tick(30);
        behaviorPlayer* p = PlayerOf(game);
        if (r.godMode)
        {
            // The four events are queued at once and keep their order, so 9 goes down while
            // control is held. The ticks after them give the queue time to be read.
            game.KeyDown(17);
            game.KeyDown('9');
            game.KeyUp('9');
            game.KeyUp(17);
            game.Tick(6);
            ASSERT_TRUE(p->godMode) << r.what;
        }
        game.KeyDown(' ');
        game.Tick(4);
        ASSERT_GT(Vy(game), 0.0f) << r.what;
        if (r.releaseBetween)
            game.KeyUp(' ');
        game.Tick(40); // past the coyote time, still rising or falling
        ASSERT_TRUE(p->airborne) << r.what;
        const float before = Vy(game);
        // In the held rows this is a second key-down with no release in between, and it must not
        // count as a new press.
        game.KeyDown(' ');
        game.Tick(4);
        // Without a jump gravity has only lowered the speed in these four steps, so a gain of more
        // than 1 can only be a new take-off.
        EXPECT_EQ(Vy(game) > before + 1.0f, r.secondJumps) << r.what;
        EXPECT_EQ(p->canJump, r.godMode) << r.what;
    }
}

// The press is refused as a jump but still recorded, so canJump stays set and jumpHeld follows the
// key down and up again.
TEST(PlayerControl, OnTheMainMenuTheJumpKeysDoNotJumpButStayHeld)
{
    gameHarness game;
    StandingPlayer(game, 0.5f, "", "MainMenuWS");
    game.Tick(30);
    behaviorPlayer* p = PlayerOf(game);
    ASSERT_NE(p, nullptr);
    game.KeyDown(38);
    game.Tick(6);
    EXPECT_LE(Vy(game), 0.0f);
    EXPECT_TRUE(p->canJump);
    EXPECT_TRUE(p->jumpHeld);
    game.KeyUp(38);
    game.Tick(3);
    EXPECT_FALSE(p->jumpHeld);
}

TEST(PlayerControl, DebugKeysActOnlyWhileControlIsHeld)
{
    struct row
    {
        const char* what;
        std::vector<std::pair<int64_t, bool>> keys; // code, down
        bool godMode;
    };
    // The rows vary the order of events, not just the keys: control has to be down at the moment 9
    // goes down. The last row shows a toggle, since the second 9 under the same held control
    // switches god mode off again.
    const row rows[] = {
        {"9 alone", {{'9', true}, {'9', false}}, false},
        {"Ctrl then 9", {{17, true}, {'9', true}, {'9', false}, {17, false}}, true},
        {"Ctrl released before 9", {{17, true}, {17, false}, {'9', true}, {'9', false}}, false},
        {"Ctrl with 9 twice",
         {{17, true}, {'9', true}, {'9', false}, {'9', true}, {'9', false}, {17, false}},
         false},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        StandingPlayer(game);
        game.Tick(5);
        for (const auto& [code, down] : r.keys)
            down ? game.KeyDown(code) : game.KeyUp(code);
        // The wait grows with the number of queued events, from 5 ticks for two events to 9 for
        // six.
        game.Tick(static_cast<int>(r.keys.size()) + 3);
        behaviorPlayer* p = PlayerOf(game);
        EXPECT_EQ(p->godMode, r.godMode) << r.what;
        EXPECT_EQ(debugGodMode, r.godMode) << r.what;
        // This flag is a global and not part of the player, so it is set back by hand for the next
        // row.
        debugGodMode = false;
    }
}

// One game runs through the whole table. The held inputs and the armour carry over from step to
// step, so the rows depend on their order.
TEST(PlayerControl, PolarityFollowsTheHeldInputsAndAsksForTheArmourSounds)
{
    gameHarness game;
    game.Write("GameData/Levels/Level/player.json", Player(0, 0.5f));
    game.Write("GameData/Levels/Level/floor.json", Floor("floor", -200, 200, 0));
    // Picked up where the player walks to: it allows the negative pole from then on.
    game.Write("GameData/Levels/Level/armour.json",
               Entity("armour", "BlueArmour",
                      {Transform(6, 0.5f), Physics(true, true), Table("BlueArmour"),
                       Sounds({"event:/sfx/player/armor_collect"})}));
    game.LoadLevel("Level", 20);
    behaviorPlayer* p = PlayerOf(game);
    auto* r = game.Get<renderer>("player", ct::renderer);
    auto* magnet =
        dynamic_cast<MagStrVectorfieldShaderHandler*>(r->shaders.at(ShadingType::MagnetEffect).get());
    ASSERT_NE(magnet, nullptr);

    enum input
    {
        qDown,
        qUp,
        rightDown,
        rightUp,
        walkToArmour,
    };
    struct step
    {
        const char* what;
        input in;
        int32_t polarity;
        bool positiveSound, negativeSound;
    };
    // The right button gives no pole before the armour is picked up and -1 after it. With the
    // armour, adding Q to the held button leaves the pole at -1. When the pole then changes to 1,
    // the negative sound is still wanted beside the positive one, and both end once nothing is
    // held.
    const step steps[] = {
        {"Q held", qDown, 1, true, false},
        {"Q and the right button held", rightDown, 1, true, false},
        {"the right button alone, no armour", qUp, 1, true, false},
        {"nothing held", rightUp, 0, false, false},
        {"the armour picked up", walkToArmour, 0, false, false},
        {"the right button alone, armour", rightDown, -1, false, true},
        {"the right button and Q", qDown, -1, false, true},
        {"Q alone", rightUp, 1, true, true},
        {"nothing held again", qUp, 0, false, false},
    };
    for (const step& s : steps)
    {
        switch (s.in)
        {
        case qDown:
            game.KeyDown('Q');
            break;
        case qUp:
            game.KeyUp('Q');
            break;
        case rightDown:
            game.MouseButton(1, true);
            break;
        case rightUp:
            game.MouseButton(1, false);
            break;
        case walkToArmour:
            game.KeyDown('D');
            // The armour is 6 units away. At 5.5 a second, after half a second of speeding up, the
            // walk takes about 160 ticks at most, well within the 300.
            for (int i = 0; i < 300 && !p->hasArmour; ++i)
                game.Tick();
            game.KeyUp('D');
            EXPECT_TRUE(p->hasArmour);
            // The collected armour is moved far off and not removed, so its sound component can
            // still be asked about in the next check.
            EXPECT_EQ(game.Get<transform>("armour", ct::transform)->position.x, -1000.0f);
            EXPECT_TRUE(game.Get<sound>("armour", ct::sound)->IsPlaying("event:/sfx/player/armor_collect"));
            break;
        }
        game.Tick(6);
        EXPECT_EQ(p->polarity, s.polarity) << s.what;
        // The player's polarity has to reach both the physics body and the magnet effect's shader,
        // or the force and the picture would disagree.
        EXPECT_EQ(BodyOf(game, "player")->magneticPole, s.polarity) << s.what;
        EXPECT_EQ(magnet->magneticPole, s.polarity) << s.what;
        EXPECT_EQ(Wanted(game, "event:/sfx/player/positive_armor"), s.positiveSound) << s.what;
        EXPECT_EQ(Wanted(game, "event:/sfx/player/negative_armor"), s.negativeSound) << s.what;
        EXPECT_EQ(Wanted(game, "event:/sfx/player/magnet"), s.polarity != 0) << s.what;
    }
    EXPECT_FALSE(positiveHeld);
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(PlayerControl, LevelPlayersKeepTheirArchetypesTuning)
{
    gameHarness game;
    game.Write("GameData/Ents/player.json",
               Player(0, 0.5f, R"("moveSpeed": 3, "jumpSpeed": 7.5, "inAirSpeed": 1, "inAirDeceleration": 9,
                                  "rateOfRatioIncrease": 4, "rateOfAirRatioIncrease": 1, "minimumGhostingSpeed": 2)"));
    // The level's entity gives just its type and a position, so each tuning value checked below
    // has to come from the archetype.
    game.Write("GameData/Levels/Level/player.json", Entity("player", "player", {Transform(0, 0.5f)}));
    game.Write("GameData/Levels/Level/floor.json", Floor("floor", -200, 200, 0));
    game.LoadLevel("Level", 20);
    behaviorPlayer* p = PlayerOf(game);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->moveSpeed, 3.0f);
    EXPECT_EQ(p->jumpSpeed, 7.5f);
    EXPECT_EQ(p->inAirSpeed, 1.0f);
    EXPECT_EQ(p->inAirDeceleration, 9.0f);
    EXPECT_EQ(p->rateOfRatioIncrease, 4.0f);
    EXPECT_EQ(p->rateOfAirRatioIncrease, 1.0f);
    EXPECT_EQ(p->minimumGhostingSpeed, 2.0f);
    game.KeyDown('D');
    ASSERT_TRUE(TickUntilMoving(game));
    // The loaded values must also drive the motion: the first step gives kDt * 4 * 3, about 0.1.
    // At that rate the ratio is full after about 30 steps, so the 60 ticks that follow reach the
    // top speed of 3.
    EXPECT_EQ(Vx(game), kDt * 4.0f * 3.0f);
    game.Tick(60);
    EXPECT_EQ(Vx(game), 3.0f);
}

TEST(PlayerControl, TheGhostingTrailRunsFromTheMinimumSpeedOn)
{
    gameHarness game;
    std::string player = Player(0, 0.5f, "\"minimumGhostingSpeed\": 5");
    // The emitters go in just before the last character, which has to be the closing brace of the
    // player's text.
    player.insert(
        player.size() - 1,
        R"(, "ct_particleEmitters": {"emittersList": [{"emitterName": "ghosting", "isStartOnTrigger": true},
                                                               {"emitterName": "other", "isStartOnTrigger": true}]})");
    // Without friction the speed the trail reads is the one the player set in the step
    // before; the floor's friction would take it away in between.
    std::string floor = Floor("floor", -500, 500, 0);
    for (std::string* text : {&player, &floor})
        for (const char* member : {"\"staticFriction\": 0.5", "\"dynamicFriction\": 0.5"})
        {
            // The last three characters of the match are the number, so 0.5 becomes 0.0 and the
            // rest stays. The assertion stops the test if the text is not found, rather than let
            // it run with friction.
            const size_t at = text->find(member);
            ASSERT_NE(at, std::string::npos);
            text->replace(at + std::string(member).size() - 3, 3, "0.0");
        }
    game.Write("GameData/Levels/Level/player.json", player);
    game.Write("GameData/Levels/Level/floor.json", floor);
    game.LoadLevel("Level", 30);
    auto* emitters = game.Get<particleEmitterBundle>("player", ct::particleEmitters);
    ASSERT_NE(emitters, nullptr);
    ASSERT_EQ(emitters->emitters.size(), 2u);
    const particleEmitter& ghosting = emitters->emitters[0];
    EXPECT_EQ(ghosting.active, 0.0f);

    // The trail starts in the first step the speed reaches 5 and is restarted in every
    // step after it; the other emitter is left alone.
    game.KeyDown('D');
    ASSERT_TRUE(TickUntilMoving(game));
    // A speed of 5 needs a ratio of about 0.91, reached around step 55 and so within the 80. The
    // loop ends with the speed already at 5, and the next tick is the first to show the trail.
    for (int i = 0; i < 80 && Vx(game) < 5.0f; ++i)
    {
        EXPECT_EQ(ghosting.active, 0.0f) << Vx(game);
        game.Tick();
    }
    for (int i = 0; i < 30; ++i)
    {
        game.Tick();
        EXPECT_EQ(ghosting.active, 1.0f) << Vx(game);
        EXPECT_LE(ghosting.elapsed, kDt); // restarted in every step
    }
    EXPECT_EQ(emitters->emitters[1].active, 0.0f);
}

// Control and a digit are held, and the test watches the level manager for a request. Key 7
// depends on the level it is pressed in, so it appears once with a request and once without.
TEST(PlayerControl, DebugLevelKeysRequestTheirLevels)
{
    struct row
    {
        const char* level;
        int64_t key;
        const char* requested; // null: nothing
    };
    const row rows[] = {
        {"Level", '4', "Credits_EndGame"},
        {"Level", '5', "Vexo_EndGameLvl"},
        {"Level", '7', nullptr},
        {"New_Vexo_Level3", '7', "Vexo_EndGameLvl"},
    };
    for (const row& r : rows)
    {
        gameharness::options settings;
        settings.levels = {"SplashScreen", "MainMenuWS", r.level};
        gameHarness game(settings);
        StandingPlayer(game, 0.5f, "", r.level);
        game.Tick(10);
        ASSERT_NE(PlayerOf(game), nullptr) << r.level;
        game.KeyDown(17);
        game.KeyDown(r.key);
        bool requested = false;
        // The loop stops as soon as the request shows, before a further tick could move the
        // manager on to another state.
        for (int i = 0; i < 6 && !requested; ++i)
        {
            game.Tick();
            requested = game.Manager().state.load() == managerState::LevelChangeRequested;
        }
        EXPECT_EQ(requested, r.requested != nullptr) << r.level << " " << r.key;
        // The manager already names the requested level while the change is pending. Without a
        // request it must still name the level that was loaded.
        EXPECT_EQ(game.Manager().currentLevel, r.requested ? r.requested : r.level)
            << r.level << " " << r.key;
    }
}
