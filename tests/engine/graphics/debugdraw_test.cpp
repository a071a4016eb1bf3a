// Where the draw messages place their shapes, what the transform drawer sends, and which
// entities the debug-draw system draws for.
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debugdraw.h"
#include "engine/graphics/shaderhandler.h"
#include "engine/graphics/transformdebugdraw.h"
#include "engine/systemmanager.h"
#include "engine/systems/debugdrawsystem.h"
#include "engine/systems/graphicssystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Compares w as well as x, y and z, so the tests also fix the fourth component of positions and
// scales, which differs between message kinds.
void ExpectVector(const vector4& actual, const vector4& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

TEST(DrawMessages, APointIsAWhiteTenthSizedMeshJustInFront)
{
    messageDrawPoint point({1, 2, 0, 0}, "unitCircleFilled");
    PreparePoint(point);
    // The depth given was 0, so -0.01 is a small step towards the camera, which views the z = 0
    // plane from negative z.
    ExpectVector(point.transform->position, {1, 2, -0.01f, 0}, "position");
    ExpectVector(point.transform->scale, {0.1f, 0.1f, 1, 1}, "scale");
    EXPECT_EQ(point.transform->coordSystem, 0);
    ASSERT_TRUE(point.renderer);
    EXPECT_EQ(point.renderer->meshID, "unitCircleFilled");
    ExpectVector(point.renderer->shaders.at(ShadingType::Color)->color, {1, 1, 1, 1}, "colour");
}

TEST(DrawMessages, AnArrowKeepsItsCoordinateSystem)
{
    for (int32_t system : {0, 2})
    {
        messageDrawArrow arrow({3, 4, 1, 0}, 0.5f, {1, 0, 0, 1}, {0.1f, 0.1f, 0, 0}, "arrow", system);
        PrepareArrow(arrow);
        EXPECT_EQ(arrow.transform->coordSystem, system);
        EXPECT_FLOAT_EQ(arrow.transform->rotation, 0.5f);
        // The step is subtracted from the caller's depth, 1 - 0.01 = 0.99, and it applies in both
        // coordinate systems.
        ExpectVector(arrow.transform->position, {3, 4, 0.99f, 0}, "position");
        EXPECT_EQ(arrow.renderer->meshID, "arrow");
    }
}

TEST(DrawMessages, AFilledMeshKeepsItsSizeOnScreenOnlyInTheWorld)
{
    // The world-space result depends on the distance to the global camera, so one must exist
    // before the first PrepareFilledMesh call.
    cameraTransform = StartCameraTransform();
    auto target = std::make_shared<transform>();
    target->position = {0, 0, 5, 0};
    // The 7s in z and w are there to be dropped: both prepared meshes below come out with 1 in
    // those two components.
    target->scale = {3, 2, 7, 7};

    messageDrawFilledMesh world(target, "unitSquare", 0, {0, 1, 0, 1});
    PrepareFilledMesh(world);
    // On z = 0 straight ahead of the camera at z -12: scale 12 / 12.
    ExpectVector(world.transform->scale, {1, 1, 1, 1}, "world scale");
    // The target's depth of 5 does not survive in world space; the mesh is placed on the z = 0
    // plane.
    ExpectVector(world.transform->position, {0, 0, 0, 0}, "world position");

    messageDrawFilledMesh screen(target, "unitSquare", 2, {0, 1, 0, 1});
    PrepareFilledMesh(screen);
    ExpectVector(screen.transform->scale, {3, 2, 1, 1}, "screen scale");
    EXPECT_EQ(screen.transform->coordSystem, 2);

    // A camera on the game's plane still gives a finite scale.
    cameraTransform->position.z = 0;
    messageDrawFilledMesh level(target, "unitSquare", 0, {0, 1, 0, 1});
    PrepareFilledMesh(level);
    EXPECT_TRUE(std::isfinite(level.transform->scale.x));
    // The camera is a global, so it is dropped here to keep it from leaking into later tests. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    cameraTransform.reset();
}

TEST(DrawMessages, ALineIsCentredTurnedAndStretchedOverAllFourComponents)
{
    messageDrawLine line(vector4(0, 0, 0, 0), vector4(3, 4, 0, 0), vector4(1, 0.5f, 0, 0));
    // The line is a stretched square: it sits at the midpoint of (0, 0) and (3, 4), is 5 long by
    // the 3-4-5 triangle and is turned by atan2(4, 3), about 0.93 radians. The colour's alpha goes
    // in as 0 and comes out as 1.
    ExpectVector(line.lineTransform->position, {1.5f, 2, -0.01f, 1}, "position");
    EXPECT_FLOAT_EQ(line.lineTransform->scale.x, 5.0f);
    EXPECT_FLOAT_EQ(line.lineTransform->rotation, std::atan2(4.0f, 3.0f));
    ExpectVector(line.color, {1, 0.5f, 0, 1}, "colour");

    // The end points differ only in w, by 2, so a length taken over x, y and z alone would give 0
    // here.
    messageDrawLine wOnly(vector4(0, 0, 0, 0), vector4(0, 0, 0, 2), vector4(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(wOnly.lineTransform->scale.x, 2.0f);
}

TEST(DrawMessages, TheDefaultRendererIsABlackAlphaBlendedSquare)
{
    std::shared_ptr<renderer> r = MakeDebugRenderer();
    EXPECT_EQ(r->meshID, "unitSquare");
    ASSERT_EQ(r->shaders.size(), 1u);
    // The cast gives null for any other handler type, and the assertion after it stops the test
    // before the pointer is used.
    const auto* color = dynamic_cast<const entityShaderHandler*>(r->shaders.at(ShadingType::Color).get());
    ASSERT_NE(color, nullptr);
    ExpectVector(color->color, {0, 0, 0, 1}, "colour");
    EXPECT_EQ(color->blendStateID, "alpha");
}

TEST(TransformDebugDraw, SendsPointArrowAndInsetWireframeOnlyWhenSwitchedOn)
{
    auto t = std::make_shared<transform>();
    t->position = {1, 2, 3, 0};
    t->rotation = 0.25f;
    t->scale = {2, 1, 1, 1};
    transformDebugDraw drawer;

    // An empty map and an entry set to false must both mean off, so a missing key counts as
    // switched off.
    std::map<std::string, bool> switches;
    EXPECT_TRUE(drawer.BuildDrawMessages(t, nullptr, switches).empty());
    switches[ct::transform] = false;
    EXPECT_TRUE(drawer.BuildDrawMessages(t, nullptr, switches).empty());

    switches[ct::transform] = true;
    const auto messages = drawer.BuildDrawMessages(t, nullptr, switches);
    ASSERT_EQ(messages.size(), 3u);
    // Each cast checks the kind of message and its place in the list. The raw pointers are
    // borrowed from messages, which lives to the end of the test.
    auto* point = dynamic_cast<messageDrawPoint*>(messages[0].get());
    auto* arrow = dynamic_cast<messageDrawArrow*>(messages[1].get());
    auto* box = dynamic_cast<messageDrawWireframe*>(messages[2].get());
    ASSERT_TRUE(point && arrow && box);
    EXPECT_EQ(point->mesh, "unitCircleFilled");
    EXPECT_EQ(arrow->mesh, "arrow");
    EXPECT_FLOAT_EQ(arrow->angle, 0.25f);
    ExpectVector(arrow->color, {1, 0, 0, 1}, "arrow colour");
    ExpectVector(arrow->scale, {0.1f, 0.1f, 0, 0}, "arrow scale");
    // The inset is a fixed amount and not a factor: 2 - 0.025 = 1.975 and 1 - 0.025 = 0.975.
    EXPECT_FLOAT_EQ(box->boxTransform->scale.x, 1.975f);
    EXPECT_FLOAT_EQ(box->boxTransform->scale.y, 0.975f);
    EXPECT_FLOAT_EQ(t->scale.x, 2.0f); // the entity keeps its own scale

    // The box stays where the transform was when the message was made.
    t->position.x = 50;
    EXPECT_FLOAT_EQ(box->boxTransform->position.x, 1.0f);
}

// The system's messages go out through the manager; the graphics system queues them.
class DebugDrawSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are globals that another test may have changed, so they are put back to known
        // values before the manager is built.
        currentSpace = 0;
        isPaused = false;
        manager = std::make_unique<systemManager>(false);
        system = dynamic_cast<debugDrawSystem*>(manager->GetSystem("debugDrawSystem"));
        graphics = dynamic_cast<graphicsSystem*>(manager->GetSystem("Graphics System"));
        // The casts above give null for a missing system or one of another type. A fatal failure
        // in SetUp keeps the test body from running with null pointers.
        ASSERT_TRUE(system && graphics);
    }

    void TearDown() override
    {
        // The manager goes first because its system was handed raw entity pointers; the entities
        // must outlive it.
        manager.reset();
        entities.clear();
    }

    void Add(bool withTransform, bool withPhysics)
    {
        auto e = std::make_unique<entity>();
        if (withTransform)
            e->SetComponent(ct::transform, std::make_shared<transform>());
        if (withPhysics)
            e->SetComponent(ct::physics, std::make_shared<physics>());
        // The system receives a plain pointer while the fixture keeps ownership. Moving the
        // unique_ptr into the vector does not move the entity, so the pointer stays valid as the
        // vector grows.
        system->AddEntity(e.get(), 0);
        entities.push_back(std::move(e));
    }

    // The kinds one update sends, in order.
    std::vector<int32_t> SentTypes()
    {
        // Whatever is already queued is thrown away first, so the result holds the messages of
        // this one update. They are read straight from the queue, without drawing.
        graphics->drawQueue.clear();
        system->Update();
        std::vector<int32_t> types;
        for (const auto& m : graphics->drawQueue)
            types.push_back(m->type);
        graphics->drawQueue.clear();
        return types;
    }

    std::unique_ptr<systemManager> manager;
    // This pointer and the next are borrowed from the manager and dangle once it is reset.
    debugDrawSystem* system = nullptr;
    graphicsSystem* graphics = nullptr;
    std::vector<std::unique_ptr<entity>> entities;
};

TEST_F(DebugDrawSystemTest, StartsSilentAcceptsEveryEntityAndPausesWithTheGame)
{
    EXPECT_TRUE(system->switches.empty());
    EXPECT_TRUE(system->acceptAll);
    EXPECT_TRUE(system->pausable);
    // The entity has both components, so the silence can only come from the empty switches.
    Add(true, true);
    EXPECT_TRUE(SentTypes().empty());
}

TEST_F(DebugDrawSystemTest, TheSwitchesChooseTheDrawers)
{
    Add(true, true);
    Add(false, true); // no transform: skipped

    system->switches = {{ct::transform, true}};
    // Exactly three messages, in the order the transform drawer builds them, also show that the
    // second entity added none.
    EXPECT_EQ(SentTypes(), (std::vector<int32_t>{messageType::DrawPoint, messageType::DrawArrow,
                                                 messageType::DrawWireframe}));

    // Switched off but present, while the physics drawer is on.
    system->switches = {{ct::transform, false}, {ct::physics, true}};
    // Four edges come from the first entity alone. The second has physics but no transform; were
    // it not skipped, there would be more than four.
    const std::vector<int32_t> physicsOnly = SentTypes();
    EXPECT_EQ(physicsOnly.size(), 4u); // the unit square's four edges
    for (int32_t type : physicsOnly)
        EXPECT_EQ(type, messageType::DrawLine);

    // A key no drawer handles.
    system->switches = {{"ct_renderer", true}};
    EXPECT_TRUE(SentTypes().empty());
}

} // namespace
