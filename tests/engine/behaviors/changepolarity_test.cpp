// A behaviour giving its entity a polarity: pole, magnet passes, colour, sprite and magnet
// sound, in a running game so that turning neutral resets every magnet's field.
#include "engine/behaviors/behaviorAttractor.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/systems/physicssystem.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

namespace
{
using gameharness::gameHarness;

const char* const kMagnetEvent = "event:/sfx/player/magnet";

// A body far from everything else, with the given pole ("+", "-" or "").
std::string Body(const std::string& name, float x, const std::string& pole)
{
    return R"({"name": ")" + name + R"(", "archetype": ")" + name + R"(", "ct_transform": {"pos": {"x": )" +
           std::to_string(x) +
           R"(, "y": 0, "z": 0, "w": 0}, "scl": {"x": 1, "y": 1, "z": 1, "w": 1}, "rot": 0, "coordSystem": 0},
           "ct_physics": {"isStatic": true, "ct_rigidBody": {"magneticPole": ")" +
           pole + R"("}, "ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [
           {"x": -0.5, "y": 0.5}, {"x": -0.5, "y": -0.5}, {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}]}},
           "ct_behavior_bundle": {"bt_player": {}}})";
}

// A renderer with the sprite and both magnet passes, the field lines' colour first green.
void GiveMagnetRenderer(entity& e)
{
    auto r = std::make_shared<renderer>();
    r->AddShaderType(ShadingType::Texture);
    r->AddShaderType(ShadingType::MagFieldLines); // brings the MagnetEffect pass with it
    for (auto& [type, handler] : r->shaders)
        handler->color = {0, 1, 0, 1};
    e.SetComponent(ct::renderer, r);
}

class ChangePolarityTest : public ::testing::Test
{
protected:
    gameHarness game;
    entity* player = nullptr;
    entity* magnet = nullptr;

    void SetUp() override
    {
        game.Write("GameData/Levels/Level/player.json", Body("player", 0, ""));
        game.Write("GameData/Levels/Level/magnet.json", Body("magnet", 100, "-"));
        game.LoadLevel("Level", 1);
        player = game.Find("player");
        magnet = game.Find("magnet");
        ASSERT_TRUE(player && magnet);
        GiveMagnetRenderer(*player);
        GiveMagnetRenderer(*magnet);
        auto s = std::make_shared<sound>();
        s->AddEvent(kMagnetEvent, false);
        player->SetComponent(ct::sound, s);
    }

    behavior& Of(entity& e) { return *e.Get<behaviorBundle>(ct::behaviorBundle)->GetBehavior(bt_player); }
    renderer& Renderer(entity& e) { return *e.Get<renderer>(ct::renderer); }
    shaderHandler& Pass(entity& e, ShadingType type) { return *Renderer(e).shaders.at(type); }
    int32_t Pole(entity& e) { return e.Get<physics>(ct::physics)->rigidBody->magneticPole; }
    std::string Texture(entity& e)
    {
        return static_cast<textureShaderHandler&>(Pass(e, ShadingType::Texture)).textureID;
    }
    float WarpSpeed(entity& e)
    {
        return static_cast<MagStrVectorfieldShaderHandler&>(Pass(e, ShadingType::MagnetEffect))
            .pixelBlock.warpSpeed;
    }
};

bool SameColor(const vector4& a, const vector4& b)
{
    return !(a != b);
}
} // namespace

TEST_F(ChangePolarityTest, EachPolarityGivesItsPoleLookAndSound)
{
    const vector4 blue{34.0f / 255.0f, 146.0f / 255.0f, 1, 1};
    const vector4 red{1, 34.0f / 255.0f, 34.0f / 255.0f, 1};
    struct row
    {
        int polarity;
        int32_t pole;
        const char* texture;
        vector4 color;
    };
    // Any value but -1 and 0 counts as positive; a repeat repeats every step.
    const row rows[] = {{1, 1, "char_Animation_Pos", red},  {-1, -1, "char_Animation_Neg", blue},
                        {2, 1, "char_Animation_Pos", red},  {2, 1, "char_Animation_Pos", red},
                        {-7, 1, "char_Animation_Pos", red}, {-1, -1, "char_Animation_Neg", blue}};
    for (const row& r : rows)
    {
        // Undo what the step before did, so that every row shows its own writes.
        Renderer(*player).SetAllShadersEnabled(false);
        Pass(*player, ShadingType::MagnetEffect).color = Pass(*player, ShadingType::MagFieldLines).color = {};
        player->Get<sound>(ct::sound)->SetPlaying(kMagnetEvent, false);

        Of(*player).ChangePolarity(r.polarity);
        EXPECT_EQ(Pole(*player), r.pole) << r.polarity;
        EXPECT_EQ(Texture(*player), r.texture) << r.polarity;
        EXPECT_TRUE(Pass(*player, ShadingType::MagnetEffect).enabled) << r.polarity;
        EXPECT_TRUE(Pass(*player, ShadingType::MagFieldLines).enabled) << r.polarity;
        EXPECT_FALSE(Pass(*player, ShadingType::Texture).enabled) << "only the magnet passes are shown";
        EXPECT_TRUE(SameColor(Pass(*player, ShadingType::MagnetEffect).color, r.color)) << r.polarity;
        EXPECT_TRUE(SameColor(Pass(*player, ShadingType::MagFieldLines).color, r.color)) << r.polarity;
        EXPECT_TRUE(player->Get<sound>(ct::sound)->IsPlaying(kMagnetEvent)) << r.polarity;
    }
}

TEST_F(ChangePolarityTest, NeutralHidesTheMagnetAndResetsEveryMagnetsField)
{
    Of(*player).ChangePolarity(1);
    physicsSystem::SetMagnetFieldParams(Renderer(*magnet), -1, true);
    physicsSystem::SetMagnetFieldParams(Renderer(*player), 1, true);
    ASSERT_EQ(WarpSpeed(*magnet), -26.0f);

    Of(*player).ChangePolarity(0);
    EXPECT_EQ(Pole(*player), 0);
    EXPECT_EQ(Texture(*player), "char_Animation_Neu");
    EXPECT_FALSE(Pass(*player, ShadingType::MagnetEffect).enabled);
    EXPECT_FALSE(Pass(*player, ShadingType::MagFieldLines).enabled);
    EXPECT_FALSE(player->Get<sound>(ct::sound)->IsPlaying(kMagnetEvent));
    // The other magnet's field is back out of range; the player's own was not reset,
    // since its pole is already 0.
    EXPECT_EQ(WarpSpeed(*magnet), -4.85f);
    EXPECT_EQ(WarpSpeed(*player), 26.0f);
    EXPECT_EQ(Pole(*magnet), -1);
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST_F(ChangePolarityTest, WhatTheOwnerLacksSkipsOnlyTheStepsThatNeedIt)
{
    // No sound, no sprite pass, no field lines: the pole and the remaining pass still change.
    player->RemoveComponent(ct::sound);
    Renderer(*player).shaders.erase(ShadingType::Texture);
    Renderer(*player).shaders.erase(ShadingType::MagFieldLines);
    Of(*player).ChangePolarity(-1);
    EXPECT_EQ(Pole(*player), -1);
    EXPECT_TRUE(
        SameColor(Pass(*player, ShadingType::MagnetEffect).color, {34.0f / 255.0f, 146.0f / 255.0f, 1, 1}));
    Of(*player).ChangePolarity(0);
    EXPECT_EQ(Pole(*player), 0);

    // Without a renderer, or without physics, nothing changes at all.
    player->RemoveComponent(ct::renderer);
    Of(*player).ChangePolarity(1);
    EXPECT_EQ(Pole(*player), 0);
    GiveMagnetRenderer(*player);
    player->RemoveComponent(ct::physics);
    Of(*player).ChangePolarity(1);
    EXPECT_EQ(Texture(*player), "error");
    EXPECT_FALSE(
        SameColor(Pass(*player, ShadingType::MagnetEffect).color, {1, 34.0f / 255.0f, 34.0f / 255.0f, 1}));

    // A behaviour no entity holds yet has nothing to change.
    behaviorAttractor loose;
    loose.ChangePolarity(1);
}
