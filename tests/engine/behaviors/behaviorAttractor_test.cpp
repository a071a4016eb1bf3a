// Attractors and repellers following the player's pole on the headless game, and the
// polarity change they make: the passes, colours and sound, and their own sprite kept.
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/behaviors/armlevel.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

namespace
{

using armlevel::Body;
using armlevel::Entity;
using armlevel::Place;
using gameharness::gameHarness;

// A magnet of the kind with the pole, drawn with a sprite, the two magnet passes and
// its magnet sound.
std::string Magnet(const std::string& name, const std::string& kind, int pole)
{
    // The magnet stands 3 units from the player's place at the origin, with strength 5 and range
    // 4. `kind` is used twice, as the key of the behaviour's empty data and as the initial
    // behaviour, so the two agree.
    return Entity(name, "magnet",
                  Place(3, 0) + ", " + Body(true, false, pole, 5, 4) +
                      R"(, "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [
                            {"shadingType": 1}, {"shadingType": 2}, {"shadingType": 3}],
                          "TextureShaderData": {"textureID": "crate"}},
                         "ct_sound": {"soundsList": [{"isPlaying": false, "eventName": "event:/sfx/player/magnet",
                                                      "soundVolume": 1.0}]},
                         "ct_behavior_bundle": {")" +
                      kind + R"(": {}, "initialBehavior": ")" + kind + R"("})");
}

std::string Player(int pole)
{
    // The player has no behaviour bundle, so its pole stays what the test gives it, and its body
    // is static, so it keeps its place at the origin.
    return Entity("hero", "player", Place(0, 0) + ", " + Body(true, false, pole));
}

int PoleOf(const gameHarness& game, const std::string& name)
{
    // The entity must exist and have a physics component with a body, since nothing is checked
    // before the access. The result is 1, -1 or 0, matching the "+", "-" and empty pole texts that
    // Body writes.
    return game.Get<physics>(name, ct::physics)->rigidBody->magneticPole;
}

// Each row gets a fresh game, so no pole, sound or pass state carries over from one case to the
// next.
TEST(MagnetsFollowThePlayer, PolarityTables)
{
    struct row
    {
        const char* kind;
        int player;
        int before;
        // The expected pole follows one rule: an attractor takes the negated player pole, a
        // repeller takes the player's own, and a neutral player makes both neutral. With player 1,
        // an attractor ends at -1 and a repeller at 1.
        int after;
    };
    const row rows[] = {
        {"bt_attractor", 1, 0, -1}, {"bt_attractor", 1, 1, -1},  {"bt_attractor", 1, -1, -1},
        {"bt_attractor", -1, 0, 1}, {"bt_attractor", -1, -1, 1}, {"bt_attractor", -1, 1, 1},
        {"bt_attractor", 0, 1, 0},  {"bt_attractor", 0, -1, 0},  {"bt_repeller", 1, 0, 1},
        {"bt_repeller", 1, -1, 1},  {"bt_repeller", -1, 1, -1},  {"bt_repeller", -1, 0, -1},
        {"bt_repeller", 0, 1, 0},   {"bt_repeller", 0, -1, 0},
    };
    for (const row& r : rows)
    {
        // Names the row in each failure message, for example "bt_attractor player 1 own 0".
        const std::string what =
            std::string(r.kind) + " player " + std::to_string(r.player) + " own " + std::to_string(r.before);
        gameHarness game;
        game.Write("GameData/Levels/Level/a_player.json", Player(r.player));
        game.Write("GameData/Levels/Level/magnet.json", Magnet("thing", r.kind, r.before));
        game.LoadLevel("Level", 3);
        // The pole is checked for every row, but the two attractor rows that start at their final
        // pole, (1, -1, -1) and (-1, 1, 1), stop here: with no change of pole, there is no switch
        // of pass, colour or sound to look for.
        EXPECT_EQ(PoleOf(game, "thing"), r.after) << what;
        // A magnet already opposite (attractor) or equal (repeller) is left as it was.
        if (r.before == r.after && r.after != 0)
            continue;
        const auto* rend = game.Get<renderer>("thing", ct::renderer);
        EXPECT_EQ(rend->shaders.at(ShadingType::MagnetEffect)->enabled, r.after != 0) << what;
        const auto* magnetSound = game.Get<sound>("thing", ct::sound);
        // The sound is written with isPlaying false, so a playing one shows that the change of
        // pole started it.
        EXPECT_EQ(magnetSound->IsPlaying("event:/sfx/player/magnet"), r.after != 0) << what;
        if (r.after != 0)
        {
            // A positive magnet has full red (x) and 34/255 in blue (z); a negative one has the
            // two swapped. Green is not checked.
            const vector4 c = rend->shaders.at(ShadingType::MagFieldLines)->color;
            EXPECT_FLOAT_EQ(r.after > 0 ? c.x : c.z, 1.0f) << what;
            EXPECT_FLOAT_EQ(r.after > 0 ? c.z : c.x, 34.0f / 255.0f) << what;
        }
        // Only the player wears the polarity sheets.
        const auto* picture =
            dynamic_cast<const textureShaderHandler*>(rend->shaders.at(ShadingType::Texture).get());
        // "crate" is the textureID that Magnet writes, so the two strings have to change together.
        EXPECT_EQ(picture->textureID, "crate") << what;
        EXPECT_TRUE(game.ErrorTexts().empty()) << what;
    }
}

TEST(MagnetsFollowThePlayer, AChangeOfThePlayersPoleIsFollowedAtOnce)
{
    // Both kinds share one level and start neutral, so a single change of the player's pole must
    // drive them to opposite signs.
    gameHarness game;
    game.Write("GameData/Levels/Level/a_player.json", Player(1));
    game.Write("GameData/Levels/Level/pull.json", Magnet("pull", "bt_attractor", 0));
    game.Write("GameData/Levels/Level/push.json", Magnet("push", "bt_repeller", 0));
    game.LoadLevel("Level", 2);
    EXPECT_EQ(PoleOf(game, "pull"), -1);
    EXPECT_EQ(PoleOf(game, "push"), 1);

    // The player's pole is its body's: the player's own behaviour writes it the same way.
    game.Get<physics>("hero", ct::physics)->rigidBody->magneticPole = -1;
    // One tick only: a magnet that needed a second tick to notice the new pole would fail here.
    game.Tick(1);
    EXPECT_EQ(PoleOf(game, "pull"), 1);
    EXPECT_EQ(PoleOf(game, "push"), -1);
}

TEST(MagnetsFollowThePlayer, WithoutAPlayerTheyStayAsTheyAre)
{
    // The magnets start with poles 1 and -1 rather than 0, so that treating an absent player like
    // a neutral one, which would reset them to 0, shows up as a failure.
    gameHarness game;
    game.Write("GameData/Levels/Level/pull.json", Magnet("pull", "bt_attractor", 1));
    game.Write("GameData/Levels/Level/push.json", Magnet("push", "bt_repeller", -1));
    game.LoadLevel("Level", 5);
    EXPECT_EQ(PoleOf(game, "pull"), 1);
    EXPECT_EQ(PoleOf(game, "push"), -1);
    // A level without a player is a valid case here and must not produce an error text.
    EXPECT_TRUE(game.ErrorTexts().empty());
}

} // namespace
