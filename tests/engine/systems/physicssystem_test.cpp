// The physics system inside a live system manager: it steps the visible space's bodies at
// the game system's fixed step, its collision messages reach the systems of the active
// list, and the magnet tests reach the renderers' magnet fields and the player's sound.
#include "../systemprobes.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/systemmanager.h"
#include "engine/systems/behaviorsystem.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/physicssystem.h"
#include "engine/windowglobals.h"
#include "tests/engine/systems/physicssteptestsupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using physicstest::BodyOf;
using physicstest::bodyRecipe;
using physicstest::TransformOf;

namespace
{

// A renderer with a magnet field, and that field.
std::shared_ptr<renderer> MagnetRenderer()
{
    auto r = std::make_shared<renderer>();
    // The entry made here under MagnetEffect is the one that FieldOf and SetMagnetFieldParams look
    // up, so a renderer built without this call has no field to write.
    r->AddShaderType(ShadingType::MagnetEffect);
    return r;
}

// Needs an entity whose renderer has a MagnetEffect entry, since at() throws without one. The
// result refers to the live handler, so a later read sees what a step has written in between. A
// test that wants the old values must copy pixelBlock first.
MagStrVectorfieldShaderHandler& FieldOf(const entity& e)
{
    return *dynamic_cast<MagStrVectorfieldShaderHandler*>(
        e.Get<renderer>(ct::renderer)->shaders.at(ShadingType::MagnetEffect).get());
}

// The tests create their systems as locals while the fixture owns the entities. The systems are
// handed raw pointers, and they are destroyed at the end of the test body, before owned releases
// the entities.
class PhysicsSystemTest : public ::testing::Test
{
protected:
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    std::shared_ptr<probes::scriptedLevels> levels = std::make_shared<probes::scriptedLevels>();

    PhysicsSystemTest()
    {
        // The source answers 60 whatever display the test runs on. The destructor installs an
        // empty source again, so this one does not stay behind for later tests.
        SetDisplayFrequencySource([] { return 60; });
        SetLevelSource(levels);
    }
    ~PhysicsSystemTest() override { SetDisplayFrequencySource({}); }

    std::vector<std::unique_ptr<entity>> owned;

    // The returned reference stays valid when owned grows, because the vector moves the pointers
    // and not the entities. Space 0 is the default, and the pause test passes 2 for the overlay.
    entity& Add(entitySystem& system, const bodyRecipe& s, int space = 0)
    {
        owned.push_back(physicstest::MakeBody(s));
        system.AddEntity(owned.back().get(), space);
        return *owned.back();
    }

    static bodyRecipe Floor()
    {
        bodyRecipe s;
        s.name = "floor";
        s.scale = {10, 1, 1, 1};
        s.isStatic = true;
        return s;
    }

    // A range of 1.5 on both magnets is enough for two of them 3 apart to count as in range, which
    // the step and sound tests rely on.
    static bodyRecipe Magnet(const char* name, vector4 position, int32_t pole, bool isStatic)
    {
        bodyRecipe s;
        s.name = name;
        s.position = position;
        s.pole = pole;
        s.range = 1.5f;
        s.isStatic = isStatic;
        return s;
    }
};

} // namespace

TEST_F(PhysicsSystemTest, StepsAtTheGameRateAndBroadcastsEachContactToTheActiveSystems)
{
    systemManager manager(false);
    // Physics is taken from the game system and not built alone, because the test follows the
    // collision message from there to the behavior system's queue.
    auto* game = dynamic_cast<gameSystem*>(manager.GetSystem("gameSystem"));
    ASSERT_NE(game, nullptr);
    physicsSystem& physics = *game->physics;
    entity& floor = Add(physics, Floor());
    bodyRecipe box;
    box.name = "box";
    // Two boxes of height 1 just touch with their centres 1 apart, so 0.95 leaves an overlap of
    // 0.05 and gives exactly one contact with the floor.
    box.position = {0, 0.95f, 0, 0};
    entity& resting = Add(physics, box);
    bodyRecipe high = box;
    high.position = {3, 5, 0, 0};
    entity& falling = Add(physics, high);

    physics.Update();

    // One fixed step of 1/120 s: both halves of gravity, and the position moved by the
    // velocity the step began with (none).
    EXPECT_FLOAT_EQ(BodyOf(falling).velocity.y, -10.584f * physicstest::dt);
    // Exact equality is meant. The new velocity is -10.584 / 120 = -0.0882, and moving by it would
    // already lower the box by about 0.0007.
    EXPECT_EQ(TransformOf(falling).position.y, 5.0f);
    const auto& queue = game->behaviors->collisionQueue;
    // An assertion that ends the test, because front() on an empty queue is undefined.
    ASSERT_EQ(queue.size(), 1u) << "the game system hands the broadcast on to its children";
    const auto* m = dynamic_cast<const messageCollisionDetected*>(queue.front().get());
    ASSERT_NE(m, nullptr);
    // The floor was added before the box and is expected as entityA, so swapping the two Add calls
    // may swap the roles.
    EXPECT_EQ(m->entityA, &floor);
    EXPECT_EQ(m->entityB, &resting);
    EXPECT_EQ(physics.step.manifolds.size(), 1u);
}

TEST_F(PhysicsSystemTest, WhilePausedTheOverlaysBodiesJoinAndTimeStandsStill)
{
    physicsSystem physics;
    physics.EnableFixedStep();
    // No game system sets the step up here, so the test chooses the fixed step and the rate of 120
    // itself.
    physics.SetRate(120);
    bodyRecipe box;
    box.name = "level box";
    box.position = {0, 5, 0, 0};
    entity& levelBox = Add(physics, box, 0);
    Add(physics, Floor(), 2);
    bodyRecipe onPause = box;
    onPause.name = "pause box";
    onPause.position = {0, 0.95f, 0, 0};
    entity& pauseBox = Add(physics, onPause, 2);

    isPaused = true;
    physics.Update();
    // Cleared before the checks, so that a failing ASSERT, which leaves the test early, cannot
    // leave the global pause set.
    isPaused = false;

    EXPECT_EQ(TransformOf(levelBox).position.y, 5.0f);
    EXPECT_EQ(BodyOf(levelBox).velocity.y, 0.0f);
    ASSERT_EQ(physics.step.manifolds.size(), 1u) << "the overlay's floor and box touch";
    // The level box in space 0 is counted together with the two bodies of space 2, so the pause
    // adds the overlay's space and does not replace the level's.
    EXPECT_EQ(physics.step.lastCounts.bodies, 3u);
    EXPECT_GT(TransformOf(pauseBox).position.y, 0.95f) << "the overlap is still corrected";
}

TEST_F(PhysicsSystemTest, MagnetFieldParametersTable)
{
    struct Case
    {
        int32_t pole;
        bool inRange;
        // The sign follows the pole and the size follows the range: 26 in range and 4.85 out of
        // it. The warp frequency is 7.5 in all four cases.
        float speed;
    } cases[] = {{1, true, 26.0f}, {1, false, 4.85f}, {-1, true, -26.0f}, {-1, false, -4.85f}};
    for (const auto& c : cases)
    {
        auto r = MagnetRenderer();
        physicsSystem::SetMagnetFieldParams(*r, c.pole, c.inRange);
        auto& field =
            dynamic_cast<MagStrVectorfieldShaderHandler&>(*r->shaders.at(ShadingType::MagnetEffect));
        EXPECT_EQ(field.pixelBlock.warpFrequency, 7.5f);
        EXPECT_EQ(field.pixelBlock.warpSpeed, c.speed)
            << "pole " << c.pole << (c.inRange ? " in range" : " out of range");
    }
    // A renderer without a magnet field is left as it is.
    renderer plain;
    physicsSystem::SetMagnetFieldParams(plain, 1, true);
    // The count also shows that the lookup did not insert an empty entry for the missing shader
    // type.
    EXPECT_EQ(plain.shaders.count(ShadingType::MagnetEffect), 0u);
}

TEST_F(PhysicsSystemTest, TheStepWritesTheFieldsOfTestedMagnetsAndResetPutsEveryPoleOutOfRange)
{
    physicsSystem physics;
    physics.EnableFixedStep();
    physics.SetRate(120);
    entity& surface = Add(physics, Magnet("surface", {0, 0, 0, 0}, 1, true));
    entity& mover = Add(physics, Magnet("mover", {3, 0, 0, 0}, -1, false));
    entity& neutral = Add(physics, Magnet("neutral", {-3, 0, 0, 0}, 0, false));
    // This body has a pole but gets no renderer in the loop below, so both the step and the reset
    // meet a magnet without a field.
    Add(physics, Magnet("no renderer", {-30, 0, 0, 0}, 1, false));
    for (entity* e : {&surface, &mover, &neutral})
        e->SetComponent(ct::renderer, MagnetRenderer());
    // A copy taken before the step. A reference would change along with the field and make the
    // later comparisons pass whatever was written.
    const magnetPixelBlock untouched = FieldOf(neutral).pixelBlock;

    physics.Update();
    EXPECT_EQ(FieldOf(surface).pixelBlock.warpFrequency, 7.5f);
    EXPECT_EQ(FieldOf(surface).pixelBlock.warpSpeed, 26.0f);
    EXPECT_EQ(FieldOf(mover).pixelBlock.warpFrequency, 7.5f);
    EXPECT_EQ(FieldOf(mover).pixelBlock.warpSpeed, -26.0f);
    EXPECT_EQ(FieldOf(neutral).pixelBlock.warpSpeed, untouched.warpSpeed);

    // Nothing has moved since the step, yet the surface goes from 26 to 4.85 and the mover from
    // -26 to -4.85: the reset does not test distances again. Pole 0 is skipped here as in the
    // step.
    physics.ResetMagnetVisuals();
    EXPECT_EQ(FieldOf(surface).pixelBlock.warpSpeed, 4.85f);
    EXPECT_EQ(FieldOf(mover).pixelBlock.warpSpeed, -4.85f);
    EXPECT_EQ(FieldOf(neutral).pixelBlock.warpFrequency, untouched.warpFrequency);
    EXPECT_EQ(FieldOf(neutral).pixelBlock.warpSpeed, untouched.warpSpeed);
}

TEST_F(PhysicsSystemTest, AMagnetInRangeOfThePlayerStartsItsMagnetSound)
{
    for (float range : {1.5f, 0.5f})
    {
        // The surface keeps its range of 1.5 and stands 3 from the player, so only the player's
        // range decides: 1.5 reaches, 0.5 does not.
        const bool inRange = range > 1.0f;
        // A new system for each range keeps the bodies of the first pass, which owned still holds,
        // out of the second.
        physicsSystem physics;
        physics.EnableFixedStep();
        physics.SetRate(120);
        Add(physics, Magnet("surface", {0, 0, 0, 0}, 1, true));
        bodyRecipe player = Magnet("player", {3, 0, 0, 0}, 1, false);
        player.archetype = "player";
        player.range = range;
        entity& p = Add(physics, player);
        auto voice = std::make_shared<sound>();
        voice->AddEvent("event:/sfx/player/magnet", false);
        // A second event that must stay silent shows that the magnet test picks its event by path
        // and does not start all the player's sounds.
        voice->AddEvent("event:/sfx/player/jump", false);
        p.SetComponent(ct::sound, voice);

        physics.Update();
        EXPECT_EQ(voice->IsPlaying("event:/sfx/player/magnet"), inRange) << range;
        EXPECT_FALSE(voice->IsPlaying("event:/sfx/player/jump"));
        EXPECT_EQ(voice->events.size(), 2u);
    }
}
