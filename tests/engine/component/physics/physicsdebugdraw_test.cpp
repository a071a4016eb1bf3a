/*
 * Checks the line messages the physics debug drawer builds for a collider's outline, and how line
 * and wireframe messages place themselves. The outline tests hand the drawer a transform, a
 * physics component and a map of switches, then turn each returned message back into its two end
 * points through Ends. Expectations can so be written as world positions instead of a middle, a
 * length and an angle. Both outlines must be closed loops, with each line ending where the next
 * begins.
 */
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/physicsdebugdraw.h"

#include "tests/math/shapetestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using shapetest::Placed;

namespace
{
struct Segment
{
    vector4 a, b;
};

// The two end points a line message was made from, recovered from its placement.
Segment Ends(const messageDraw& m)
{
    // The cast to a reference throws std::bad_cast for a message of another class, so a wrong kind
    // fails the test.
    const auto& line = dynamic_cast<const messageDrawLine&>(m);
    const transform& t = *line.lineTransform;
    // A line is placed by its middle, its length as the x scale, and its angle. Half the length
    // along the angle leads from the middle to either end: for (0, 0) to (3, 4) the scale is 5,
    // the middle (1.5, 2) and d is (1.5, 2).
    const float half = t.scale.x / 2;
    const vector4 d{half * std::cos(t.rotation), half * std::sin(t.rotation), 0, 0};
    return {{t.position.x - d.x, t.position.y - d.y, 0, 0}, {t.position.x + d.x, t.position.y + d.y, 0, 0}};
}

std::map<std::string, bool> On()
{
    return {{"ct_physics", true}};
}
} // namespace

TEST(PhysicsDebugDraw, DrawsNothingUnlessSwitchedOn)
{
    physicsDebugDraw drawer;
    auto body = std::make_shared<physics>();
    auto t = Placed({0, 0, 0, 0});

    // The map starts without the switch. The drawer's lookup adds it as false, so the caller's map
    // has one entry afterwards.
    std::map<std::string, bool> none;
    EXPECT_TRUE(drawer.BuildDrawMessages(t, body, none).empty());
    ASSERT_EQ(none.count("ct_physics"), 1u);
    EXPECT_FALSE(none["ct_physics"]);

    std::map<std::string, bool> off{{"ct_physics", false}, {"ct_transform", true}};
    EXPECT_TRUE(drawer.BuildDrawMessages(t, body, off).empty());

    auto switches = On();
    // With the switch on, a null transform or a component of another class still gives an empty
    // list.
    EXPECT_TRUE(drawer.BuildDrawMessages(nullptr, body, switches).empty());
    EXPECT_TRUE(drawer.BuildDrawMessages(t, std::make_shared<transform>(), switches).empty());
}

TEST(PhysicsDebugDraw, PolygonOutlineClosesOverThePlacedCorners)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<transform> t;
        std::vector<vector4> corners; // the start of each line; each ends at the next
    } cases[] = {
        {"square at (2, 3)", Placed({2, 3, 0, 0}),
         {{1.5f, 3.5f, 0, 0}, {1.5f, 2.5f, 0, 0}, {2.5f, 2.5f, 0, 0}, {2.5f, 3.5f, 0, 0}}},
        {"turned a quarter and stretched", Placed({0, 0, 0, 0}, std::numbers::pi_v<float> / 2, {2, 1, 1, 1}),
         {{-0.5f, -1, 0, 0}, {0.5f, -1, 0, 0}, {0.5f, 1, 0, 0}, {-0.5f, 1, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        physicsDebugDraw drawer;
        auto switches = On();
        // The default collider is a square with corners at 0.5 from its middle. Scale is applied
        // before rotation: in the second case (-0.5, 0.5) stretches to (-1, 0.5) and turns to
        // (-0.5, -1). The other order would give (-1, -0.5).
        const auto lines = drawer.BuildDrawMessages(c.t, std::make_shared<physics>(), switches);
        ASSERT_EQ(lines.size(), c.corners.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            ASSERT_EQ(lines[i]->type, messageType::DrawLine) << c.name;
            const auto& line = dynamic_cast<const messageDrawLine&>(*lines[i]);
            shapetest::ExpectEqual4(line.color, {1, 1, 1, 1}, c.name);
            EXPECT_EQ(line.mesh, "unitLine");
            const Segment s = Ends(*lines[i]);
            const std::string what = std::string(c.name) + " line " + std::to_string(i);
            shapetest::ExpectNear4(s.a, c.corners[i], 1e-5f, what + " start");
            shapetest::ExpectNear4(s.b, c.corners[(i + 1) % c.corners.size()], 1e-5f, what + " end");
        }
    }
}

TEST(PhysicsDebugDraw, CircleOutlineIsAHundredChordsAtTheContactRadius)
{
    transform model;
    model.position = {1, 0, 0, 0};
    auto disc = std::make_shared<colliderCircle>(1.0f, model, false, false);
    auto body = std::make_shared<physics>(disc, nullptr, false);
    const float rotation = 0.3f;
    auto t = Placed({5, 5, 0, 0}, rotation, {2, 2, 1, 1});
    physicsDebugDraw drawer;
    auto switches = On();
    const auto lines = drawer.BuildDrawMessages(t, body, switches);
    ASSERT_EQ(lines.size(), 100u);

    // The offset (1, 0) is carried by the entity's turn and scale; radius 2 x 0.5 x 0.5.
    const vector4 centre{5 + 2 * std::cos(rotation), 5 + 2 * std::sin(rotation), 0, 0};
    const float radius = 0.5f;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        const Segment s = Ends(*lines[k]);
        // Chord 0 starts one hundredth of a turn past the entity's rotation, and chord 99 starts
        // at the rotation itself after a full turn.
        const float angle = rotation + static_cast<float>(k + 1) * 0.06283186f;
        const vector4 expected{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0, 0};
        shapetest::ExpectNear4(s.a, expected, 1e-5f, "chord " + std::to_string(k));
        const Segment next = Ends(*lines[(k + 1) % lines.size()]);
        shapetest::ExpectNear4(s.b, next.a, 1e-5f, "chord " + std::to_string(k) + " joins the next");
    }
}

TEST(DebugDrawMessages, LineIsPlacedBetweenItsEnds)
{
    const messageDrawLine line({0, 0, 0, 0}, {3, 4, 0, 0}, {1, 0.5f, 0.25f, 0});
    EXPECT_EQ(line.type, 9);
    // z and w come out as -0.01 and 1 although both ends hold 0 there.
    shapetest::ExpectNear4(line.lineTransform->position, {1.5f, 2, -0.01f, 1}, 1e-6f, "middle");
    EXPECT_FLOAT_EQ(line.lineTransform->scale.x, 5.0f);
    EXPECT_FLOAT_EQ(line.lineTransform->rotation, std::atan2(4.0f, 3.0f));
    // The alpha of 0 passed in is replaced by 1.
    shapetest::ExpectEqual4(line.color, {1, 0.5f, 0.25f, 1}, "colour");

    // End points apart only in w still give a line of some length.
    const messageDrawLine depthOnly({0, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(depthOnly.lineTransform->scale.x, 2.0f);

    auto box = std::make_shared<transform>();
    box->position = {1, 2, 0, 0};
    const messageDrawWireframe wire(box);
    // The message keeps its own copy of the transform, so moving the box afterwards leaves it at x
    // = 1.
    box->position = {9, 9, 0, 0};
    EXPECT_EQ(wire.type, 10);
    EXPECT_EQ(wire.boxTransform->position.x, 1.0f);
    ASSERT_EQ(wire.boxInstances.size(), 1u);
    shapetest::ExpectEqual4(wire.boxInstances[0].color, {1, 1, 0, 1}, "box colour");
}
