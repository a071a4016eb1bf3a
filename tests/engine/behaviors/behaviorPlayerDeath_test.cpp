// The death and respawn sequence in the headless game: the player walks onto spikes,
// fades out while the camera fades the screen, waits at its respawn point, fades back in
// and gets control back at the step the timers give.
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/behaviors/playerlevel.h"

#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

namespace
{

// The three timers of a death with their durations of 2 s, stepped as the game steps them.
struct deathTimeline
{
    // Seconds left in each phase. They are kept as running floats and not as step counts, because
    // the test compares alpha for exact equality and needs the same rounding as the game.
    float fade = 2.0f;
    float delay = 2.0f;
    float fadeIn = 2.0f;
    float alpha = 1.0f;
    bool atRespawn = false;
    bool alive = false;

    // The phases are chained inside one step: the step that takes fade below zero also takes the
    // first kDt off delay, and likewise for delay and fadeIn. A timer at exactly zero still
    // belongs to its phase.
    void Step()
    {
        fade -= kDt;
        // fade keeps running after it has passed zero, so alpha goes negative and sinks towards -1
        // during the wait, until the fade-in below overwrites it.
        alpha = fade / 2.0f;
        if (!(fade < 0.0f))
            return;
        atRespawn = true;
        delay -= kDt;
        if (!(delay < 0.0f))
            return;
        // Computed before fadeIn is reduced, so the first step of the fade-in gives 1 - 2 / 2 = 0.
        // Swapping these two lines would shift each alpha by one step.
        alpha = 1.0f - fadeIn / 2.0f;
        fadeIn -= kDt;
        alive = fadeIn < 0.0f;
    }
};

bool Same(const vector4& a, const vector4& b)
{
    return !(a != b);
}

// The player's opacity is the w of its texture shader's colour. The at() throws if the renderer
// has no such shader.
float Alpha(gameHarness& game)
{
    auto* r = game.Get<renderer>("player", ct::renderer);
    return r->shaders.at(ShadingType::Texture)->color.w;
}

} // namespace

TEST(PlayerDeath, SpikesStartTheSequenceAndTheTimersGiveEachPhaseItsStep)
{
    struct row
    {
        const char* what;
        bool checkpoint;
        const char* hazard; // the archetype on the "spikes" table
        const char* deathSound;
        vector4 respawn;
    };
    // The hazard's archetype picks the death sound, although both sit on the same "spikes" table.
    // Without a checkpoint the respawn point is the player's starting position, (0, 0.6).
    const row rows[] = {
        {"spikes after a checkpoint", true, "Spikes", "event:/sfx/player/player_death_spikes", {3, 1, 0, 0}},
        {"a pit before any checkpoint", false, "pit", "event:/sfx/player/player_death_fall", {0, 0.6f, 0, 0}},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        WriteLevel(game, {{"player", Player(0, 0.6f)},
                          {"floor", Floor("floor", -50, 50, 0)},
                          {"camera", Camera(0, 0)},
                          {"spikes", Entity("spikes", r.hazard,
                                            {Transform(8, 0.5f), Physics(true, true), Table("spikes")})}});
        // The checkpoint at x 3 lies between the start and the hazard at x 8, so walking right
        // touches it first.
        if (r.checkpoint)
            game.Write("GameData/Levels/Level/cp.json",
                       Entity("cp", "checkpoint",
                              {Transform(3, 1), Physics(true, true), Table("checkpoint"),
                               Bundle("\"bt_checkpoint\": {}", "bt_checkpoint")}));
        game.LoadLevel("Level", 20);
        behaviorPlayer* p = PlayerOf(game);
        behaviorCamera* camera = CameraOf(game);
        ASSERT_TRUE(p && camera) << r.what;

        game.KeyDown('D');
        for (int i = 0; i < 600 && p->alive; ++i)
            game.Tick();
        ASSERT_FALSE(p->alive) << r.what;
        game.KeyUp('D'); // read while dead: the character does not run on when it is back
        auto* s = game.Get<sound>("player", ct::sound);
        EXPECT_TRUE(s->IsPlaying(r.deathSound)) << r.what;
        EXPECT_FALSE(s->IsPlaying("event:/sfx/player/respawn")) << r.what;
        EXPECT_TRUE(Same(p->respawnPosition, r.respawn)) << r.what;

        deathTimeline expected;
        expected.Step(); // the death step runs the sequence once
        int step = 0;
        int cameraStep = -1;
        // Each pass compares the state left by the previous step and only then advances the game
        // and the model together. Step 0 is therefore the state right after the death step, and
        // moving either advance would put the two out of phase.
        for (; step < 800 && !p->alive; ++step)
        {
            ASSERT_EQ(Alpha(game), expected.alpha) << r.what << ", step " << step;
            ASSERT_EQ(p->alive, expected.alive) << r.what << ", step " << step;
            if (cameraStep < 0 && camera->fadeOut.running)
                cameraStep = step;
            const transform* t = game.Get<transform>("player", ct::transform);
            // From the end of the fade-out until control returns, the player is held at the
            // respawn point and the death sound is silent.
            if (expected.atRespawn)
            {
                ASSERT_TRUE(Same(t->position, r.respawn)) << r.what << ", step " << step;
                ASSERT_TRUE(camera->followPlayer) << r.what << ", step " << step;
                ASSERT_FALSE(s->IsPlaying(r.deathSound)) << r.what << ", step " << step;
            }
            EXPECT_EQ(p->polarity, 0) << r.what;
            game.Tick();
            expected.Step();
        }
        EXPECT_TRUE(p->alive) << r.what;
        EXPECT_TRUE(expected.alive) << r.what << ": back " << step << " steps after the death";
        // Three phases of 2 s at 120 steps a second make 720 steps, since each phase starts in the
        // step that ends the one before. The margin allows for rounding in the repeated
        // subtraction of kDt.
        EXPECT_GE(step, 718) << r.what;
        EXPECT_LE(step, 724) << r.what;

        // The screen fade started in the first step below one second left, lasting 1.5 s
        // each way; the camera is snapped back to the player and follows it again.
        EXPECT_EQ(cameraStep, 120) << r.what;
        EXPECT_EQ(camera->fadeOut.duration, 1.5f) << r.what;
        EXPECT_EQ(camera->fadeIn.duration, 1.5f) << r.what;
        // The flag was required to be set while the player waited and faded in; it has to be
        // cleared again once the player is alive.
        EXPECT_FALSE(camera->followPlayer) << r.what;
        EXPECT_TRUE(Same(camera->screenHue, {1, 1, 1, 1})) << r.what;
        EXPECT_TRUE(s->IsPlaying("event:/sfx/player/respawn")) << r.what;

        // Control is back, and nothing is held.
        game.Tick(10);
        EXPECT_EQ(BodyOf(game, "player")->velocity.x, 0.0f) << r.what;
        game.KeyDown('D');
        game.Tick(5);
        EXPECT_GT(BodyOf(game, "player")->velocity.x, 0.0f) << r.what;
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

TEST(PlayerDeath, TheScreenFadesOutAndBackInThroughTheCamerasHue)
{
    gameHarness game;
    WriteLevel(
        game, {{"player", Player(0, 0.6f)}, {"floor", Floor("floor", -50, 50, 0)}, {"camera", Camera(0, 0)}});
    game.LoadLevel("Level", 20);
    behaviorCamera* camera = CameraOf(game);
    auto* hue = game.Get<renderer>("camera", ct::renderer)->shaders.at(ShadingType::ScreenHueChanger).get();
    // Key 17 held together with '8' starts the death sequence by itself, as this level has no
    // hazard.
    game.KeyDown(17);
    game.KeyDown('8');
    game.KeyUp('8');
    game.KeyUp(17);
    // The screen fade begins about 120 steps after the death, so 400 steps leave ample room.
    for (int i = 0; i < 400 && !camera->fadeOut.running; ++i)
        game.Tick();
    ASSERT_TRUE(camera->fadeOut.running);
    game.Tick(90); // 0.75 s into 1.5 s
    EXPECT_NEAR(hue->color.x, 0.5f, 0.01f);
    EXPECT_TRUE(Same(hue->color, camera->screenHue));
    // The fade-in starts where the fade-out ended, with the hue close to 0. Another 90 steps are
    // half of its 1.5 s, hence 0.5 again.
    for (int i = 0; i < 400 && !camera->fadeIn.running; ++i)
        game.Tick();
    EXPECT_NEAR(camera->screenHue.x, 0.0f, 0.01f);
    game.Tick(90);
    EXPECT_NEAR(hue->color.w, 0.5f, 0.01f);
    // Together with the 90 steps above this is 290, well past the 180 steps of the fade-in, so the
    // hue must have settled at exactly 1.
    game.Tick(200);
    EXPECT_FALSE(camera->fadeIn.running);
    EXPECT_TRUE(Same(camera->screenHue, {1, 1, 1, 1}));
}

TEST(PlayerDeath, GodModeSurvivesSpikesAndTheDeathKey)
{
    gameHarness game;
    WriteLevel(game, {{"player", Player(0, 0.6f)},
                      {"floor", Floor("floor", -50, 50, 0)},
                      {"spikes", Entity("spikes", "Spikes",
                                        {Transform(4, 0.5f), Physics(true, true), Table("spikes")})}});
    game.LoadLevel("Level", 20);
    behaviorPlayer* p = PlayerOf(game);
    // The order matters: with 17 held, '9' has to turn god mode on before '8' asks for the death.
    for (int64_t key : {int64_t{17}, int64_t{'9'}, int64_t{'8'}})
        game.KeyDown(key);
    game.KeyUp(17);
    game.KeyDown('D');
    auto* t = game.Get<transform>("player", ct::transform);
    // Walks through the spikes at x 4 and out on the far side; a death on the way would keep the
    // player from reaching 6.
    for (int i = 0; i < 400 && t->position.x < 6; ++i)
        game.Tick();
    EXPECT_GT(t->position.x, 6.0f);
    EXPECT_TRUE(p->godMode);
    EXPECT_TRUE(p->alive);
    EXPECT_FALSE(game.Get<sound>("player", ct::sound)->IsPlaying("event:/sfx/player/player_death_spikes"));
    // This flag is global and outlives the level, so it is cleared for the tests that run after
    // this one in the same process. The checks above are EXPECTs, which do not leave the function,
    // so a failed one still lets this line run.
    debugGodMode = false;
}
