/*
 * Checks how a physics component is put together from a collider and a rigid body. Construction
 * fills in missing parts, links both parts back to the component and derives mass and inertia from
 * the shape and the density, so a density changed later has no effect on mass until the component
 * is rebuilt, as cloning does. The remaining tests cover the fallback for unusable polygon points
 * and the report about non-positive scales, both observed through captured trace output.
 */
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/physicsscale.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"

#include "tests/engine/component/physics/physicstestsupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Used as a collider's own model transform, which moves and scales the shape relative to its
// entity before the mass is worked out.
transform ModelAt(vector4 position, vector4 scale = {1, 1, 1, 1})
{
    transform t;
    t.position = position;
    t.scale = scale;
    return t;
}

// Mass and inertia are not set here; they stay at their defaults until a physics component is
// built around the body.
std::shared_ptr<rigidBody> BodyOfDensity(float density)
{
    auto body = std::make_shared<rigidBody>();
    body->density = density;
    return body;
}

// Takes half extents, so Rectangle(1, 0.5) is 2 wide and 1 high. The corners run counter-clockwise
// from the lower left.
std::shared_ptr<collider> Rectangle(float halfWidth, float halfHeight)
{
    const std::vector<vector4> corners = {
        {-halfWidth, -halfHeight, 0, 0}, {halfWidth, -halfHeight, 0, 0}, {halfWidth, halfHeight, 0, 0},
        {-halfWidth, halfHeight, 0, 0}};
    return std::make_shared<colliderPolygon>(corners, transform(), false, false);
}
} // namespace

TEST(PhysicsMass, FromShapeAndDensity)
{
    struct Case
    {
        const char* name;
        // A factory rather than a finished collider, because a physics component makes itself the
        // owner of its collider and so no two rows should share one.
        std::function<std::shared_ptr<collider>()> shape;
        float density;
        bool isStatic;
        float mass, inverseMass, inertia, inverseInertia;
    } cases[] = {
        {"unit square", [] { return std::make_shared<colliderPolygon>(); }, 1.0f, false, 1.0f, 1.0f, 1.0f / 6,
         6.0f},
        {"unit square, density 2", [] { return std::make_shared<colliderPolygon>(); }, 2.0f, false, 2.0f, 0.5f,
         1.0f / 3, 3.0f},
        {"2 x 1 rectangle", [] { return Rectangle(1.0f, 0.5f); }, 1.0f, false, 2.0f, 0.5f, 0.8333333f, 1.2f},
        // The fan area from the entity origin counts a square away from it as 2.5.
        {"unit square moved to (2, 0)",
         [] {
             const std::vector<vector4> square = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}, {0.5f, 0.5f, 0, 0},
                                                  {-0.5f, 0.5f, 0, 0}};
             // The corners land at x = 1.5 and 2.5. Triangles from the origin to the bottom,
             // right, top and left edges have areas 0.25, 1.25, 0.25 and 0.75; added without sign
             // they give 2.5, where signed areas would cancel down to 1.
             return std::make_shared<colliderPolygon>(square, ModelAt({2, 0, 0, 0}), false, false);
         },
         1.0f, false, 2.5f, 0.4f, 0, 0},
        // Circles: inertia is m r^2 with the scaled radius.
        {"circle radius 1", [] { return std::make_shared<colliderCircle>(1.0f, transform(), false, false); }, 1.0f,
         false, 3.1415927f / 4, 4 / 3.1415927f, 3.1415927f / 16, 16 / 3.1415927f},
        {"circle radius 1, model scale 2",
         [] { return std::make_shared<colliderCircle>(1.0f, ModelAt({0, 0, 0, 0}, {2, 2, 1, 1}), false, false); },
         1.0f, false, 3.1415927f, 1 / 3.1415927f, 3.1415927f, 1 / 3.1415927f},
        {"static square", [] { return std::make_shared<colliderPolygon>(); }, 1.0f, true, 0, 0, 0, 0},
        {"static circle", [] { return std::make_shared<colliderCircle>(); }, 3.0f, true, 0, 0, 0, 0},
        {"density 0", [] { return std::make_shared<colliderPolygon>(); }, 0.0f, false, 0, 0, 0, 0},
        // A negative density cannot be moved: no negative or infinite inverse.
        {"negative density", [] { return std::make_shared<colliderPolygon>(); }, -1.0f, false, -1.0f, 0, -1.0f / 6,
         0},
        {"vanishing density", [] { return std::make_shared<colliderPolygon>(); }, 1e-45f, false, 1e-45f, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        physics p(c.shape(), BodyOfDensity(c.density), c.isStatic);
        const rigidBody& b = *p.rigidBody;
        EXPECT_FLOAT_EQ(b.mass, c.mass) << c.name;
        // An inverse of zero means the body cannot be moved. For a density of 1e-45 the plain
        // reciprocal would overflow to infinity, so zero is expected there as well.
        EXPECT_FLOAT_EQ(b.inverseMass, c.inverseMass) << c.name;
        // A zero inertia in a movable row with non-zero density means it is not compared. That
        // applies to the offset square, whose moment has its own test, and to the vanishing
        // density.
        if (c.inertia != 0 || c.isStatic || c.density == 0)
        {
            // The unit square gives m(w^2 + h^2) / 12 = 2 / 12, and the 2 x 1 rectangle 2 * 5 / 12
            // = 0.8333. A circle of radius 1 has a scaled radius of 0.5, hence mass pi / 4 and
            // inertia pi / 16.
            EXPECT_FLOAT_EQ(b.inertia, c.inertia) << c.name;
            EXPECT_FLOAT_EQ(b.inverseInertia, c.inverseInertia) << c.name;
        }
        if (c.isStatic)
        {
            // Being static overrides the density that was passed in: the static circle starts with
            // 3 and must end with 0.
            EXPECT_EQ(b.density, 0.0f) << c.name;
            EXPECT_EQ(b.angularVelocity, 0.0f) << c.name;
        }
    }
}

TEST(PhysicsMass, OffsetSquareMomentIsTakenAboutTheEntityOrigin)
{
    const std::vector<vector4> square = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}, {0.5f, 0.5f, 0, 0},
                                         {-0.5f, 0.5f, 0, 0}};
    // The null body is replaced by a default one of density 1. Moving a unit mass two units away
    // adds 2^2 to its moment by the parallel-axis rule, so a bound of 1 clearly separates the two
    // reference points.
    physics p(std::make_shared<colliderPolygon>(square, ModelAt({2, 0, 0, 0}), false, false), nullptr, false);
    // Far larger than the 1/6 about the square's own centre.
    EXPECT_GT(p.rigidBody->inertia, 1.0f);
    EXPECT_FLOAT_EQ(p.rigidBody->inverseInertia, 1.0f / p.rigidBody->inertia);
}

TEST(Physics, DefaultIsAMovableUnitSquareLinkedToItsParts)
{
    physics p;
    ASSERT_TRUE(p.collider);
    ASSERT_TRUE(p.rigidBody);
    // Type 1 is a polygon and type 0 a circle. The virtual answer and the stored field are both
    // checked because they have to agree.
    EXPECT_EQ(p.collider->GetColliderType(), 1);
    EXPECT_EQ(p.collider->colliderType, 1);
    EXPECT_FALSE(p.isStatic);
    EXPECT_EQ(p.collider->owner, &p);
    EXPECT_EQ(p.rigidBody->owner, &p);
    EXPECT_EQ(p.GetRigidBody(), p.rigidBody);
    EXPECT_FLOAT_EQ(p.rigidBody->mass, 1.0f);
    EXPECT_FALSE(p.collider->isGhost);
    EXPECT_FALSE(p.collider->isInteractableParts);

    // A body outside any component has an inverse mass of zero and so counts as immovable, unlike
    // the one above whose mass was computed during construction.
    const rigidBody defaults;
    EXPECT_FLOAT_EQ(defaults.density, 1.0f);
    EXPECT_FLOAT_EQ(defaults.staticFriction, 0.002f);
    EXPECT_FLOAT_EQ(defaults.dynamicFriction, 0.002f);
    EXPECT_EQ(defaults.magneticPole, 0);
    EXPECT_EQ(defaults.inverseMass, 0.0f);

    const colliderCircle circleDefault;
    EXPECT_EQ(circleDefault.GetColliderType(), 0);
    EXPECT_EQ(circleDefault.colliderType, 0);
}

TEST(Physics, CloneRebuildsBothPartsAndRecomputesMass)
{
    auto body = BodyOfDensity(1.0f);
    body->velocity = {1, 2, 3, 4};
    body->magneticPole = -1;
    auto original = std::make_shared<physics>(std::make_shared<colliderPolygon>(), body, false);
    // Set after construction, so the clone can get it only by copying the collider's state.
    original->collider->isGhost = true;
    original->rigidBody->density = 3.0f; // mass stays that of density 1 until rebuilt
    EXPECT_FLOAT_EQ(original->rigidBody->mass, 1.0f);

    auto copy = std::dynamic_pointer_cast<physics>(original->Clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->rigidBody, original->rigidBody);
    EXPECT_NE(copy->collider, original->collider);
    EXPECT_EQ(copy->rigidBody->owner, copy.get());
    EXPECT_EQ(copy->collider->owner, copy.get());
    // The clone's mass comes from the current density of 3, not from the mass of 1 that the
    // original still holds.
    EXPECT_FLOAT_EQ(copy->rigidBody->mass, 3.0f);
    EXPECT_EQ(copy->rigidBody->magneticPole, -1);
    EXPECT_FLOAT_EQ(copy->rigidBody->velocity.w, 4.0f);
    EXPECT_TRUE(copy->collider->isGhost);
    EXPECT_EQ(copy->collider->GetColliderType(), 1);

    // Neither part ever compares equal, so a physics component always differs, even
    // from its own clone.
    EXPECT_TRUE(copy->Differs(*original));
    EXPECT_TRUE(original->Differs(*original));

    // A static component must stay static when cloned, otherwise the rebuilt copy would be given a
    // mass from its shape.
    auto fixed = std::make_shared<physics>(std::make_shared<colliderCircle>(), BodyOfDensity(2.0f), true);
    auto fixedCopy = std::dynamic_pointer_cast<physics>(fixed->Clone());
    EXPECT_TRUE(fixedCopy->isStatic);
    EXPECT_EQ(fixedCopy->rigidBody->mass, 0.0f);
    EXPECT_EQ(fixedCopy->rigidBody->density, 0.0f);
    EXPECT_EQ(fixedCopy->collider->GetColliderType(), 0);
}

TEST(Physics, RigidBodyCloneCopiesEveryValue)
{
    physics owner;
    rigidBody& b = *owner.rigidBody;
    b.velocity = {1, 2, 3, 4};
    b.force = {5, 6, 7, 8};
    b.restitution = 0.5f;
    b.angularVelocity = 2.0f;
    b.xLock = true;
    b.magneticPole = 1;
    b.magneticStrength = 9.0f;
    b.magnetRange = 4.0f;
    auto copy = std::dynamic_pointer_cast<rigidBody>(b.Clone());
    ASSERT_TRUE(copy);
    // Cloning a body by itself keeps the old owner and copies mass and inertia as they are.
    // Relinking to a new owner happens when the whole component is cloned.
    EXPECT_EQ(copy->owner, &owner);
    EXPECT_EQ(copy->mass, b.mass);
    EXPECT_EQ(copy->inverseInertia, b.inverseInertia);
    EXPECT_EQ(copy->force.z, 7.0f);
    EXPECT_EQ(copy->restitution, 0.5f);
    EXPECT_EQ(copy->angularVelocity, 2.0f);
    EXPECT_TRUE(copy->xLock);
    EXPECT_EQ(copy->magneticPole, 1);
    EXPECT_EQ(copy->magnetRange, 4.0f);
}

TEST(Physics, MissingPartsAreReplacedByDefaults)
{
    physics p(nullptr, nullptr, false);
    ASSERT_TRUE(p.collider);
    ASSERT_TRUE(p.rigidBody);
    EXPECT_EQ(p.collider->GetColliderType(), 1);
    // The replacements are the unit square and density 1, so mass and its inverse are both 1.
    EXPECT_FLOAT_EQ(p.rigidBody->inverseMass, 1.0f);
}

TEST(ColliderPolygon, UnusablePointsAreReportedAndGiveTheUnitSquare)
{
    struct Case
    {
        const char* name;
        std::vector<vector4> points;
        // The points are judged after the model is applied. A zero x scale puts the triangle's
        // corners on one line, and an x scale of -1 turns their counter-clockwise order clockwise.
        transform model;
    } cases[] = {
        {"collinear", {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}, transform()},
        {"two points", {{0, 0, 0, 0}, {1, 1, 0, 0}}, transform()},
        {"none", {}, transform()},
        {"collapsed by the model scale", {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}, ModelAt({0, 0, 0, 0}, {0, 1, 1, 1})},
        {"mirrored by the model scale", {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}, ModelAt({0, 0, 0, 0}, {-1, 1, 1, 1})},
    };
    for (const auto& c : cases)
    {
        // Must exist before the collider is built, since the report is made inside the
        // constructor. A capture per row keeps the expected count at exactly one.
        physicstest::TraceCapture trace;
        const colliderPolygon made(c.points, c.model, true, true);
        EXPECT_EQ(trace.reports.size(), 1u) << c.name;
        const polygon square;
        // Stops the test here if the count is wrong, because the loop below indexes four vertices.
        ASSERT_EQ(made.polygonShape.vertices.size(), 4u) << c.name;
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(made.polygonShape.vertices[i].x, square.vertices[i].x) << c.name;
            EXPECT_EQ(made.polygonShape.vertices[i].y, square.vertices[i].y) << c.name;
        }
        // Only the shape falls back; the flags given to the constructor still apply.
        EXPECT_TRUE(made.isGhost) << c.name;
        EXPECT_TRUE(made.isInteractableParts) << c.name;
    }
}

TEST(PhysicsScale, NonPositiveScaleOnAPhysicsEntityIsReported)
{
    struct Case
    {
        const char* name;
        vector4 scale;
        bool withPhysics;
        // Expected both as the return value and as the absence of a report. NaN compares false
        // with everything, so a test for "zero or less" alone would let it through.
        bool fine;
    } cases[] = {
        {"positive", {2, 0.5f, 1, 1}, true, true},
        {"mirrored in x", {-1, 1, 1, 1}, true, false},
        {"flattened in y", {1, 0, 1, 1}, true, false},
        {"not a number", {std::nanf(""), 1, 1, 1}, true, false},
        {"mirrored without physics", {-1, 1, 1, 1}, false, true},
    };
    for (const auto& c : cases)
    {
        entity e;
        e.name = "crate";
        auto t = std::make_shared<transform>();
        t->scale = c.scale;
        e.SetComponent(ct::transform, t);
        if (c.withPhysics)
            e.SetComponent(ct::physics, std::make_shared<physics>());
        physicstest::TraceCapture trace;
        EXPECT_EQ(CheckPhysicsScale(e), c.fine) << c.name;
        // The report has to carry the entity's name, so that whoever reads the trace can find the
        // entity with the bad scale.
        EXPECT_EQ(trace.Mentions("crate"), !c.fine) << c.name;
    }
}
