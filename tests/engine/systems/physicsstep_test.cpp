// The physics step over small scenes: motion and its locks, resting contact, which pairs
// are tested and announced, the message's payload, the solver's passes and the
// positional correction, the magnets, and results that must not move.
#include "engine/systems/physicsstep.h"

#include "engine/component/physics/physicsparser.h"
#include "engine/json.h"
#include "engine/systems/physicsstepsolver.h"
#include "math/placement.h"
#include "tests/engine/component/physics/physicstestsupport.h"
#include "tests/engine/systems/physicssteptestsupport.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

using physicstest::BodyOf;
using physicstest::bodyRecipe;
using physicstest::dt;
using physicstest::TraceCapture;
using physicstest::TransformOf;
using physicstest::world;

namespace
{
constexpr float g = 10.584f;

bodyRecipe Floor(vector4 position = {0, 0, 0, 0})
{
    bodyRecipe s;
    s.name = "floor";
    s.position = position;
    s.scale = {10, 1, 1, 1};
    s.isStatic = true;
    return s;
}

bodyRecipe Box(vector4 position, const char* name = "box")
{
    bodyRecipe s;
    s.name = name;
    s.position = position;
    return s;
}

bool Finite(const entity& e)
{
    const transform& t = TransformOf(e);
    const rigidBody& b = BodyOf(e);
    return IsFinite4(t.position) && std::isfinite(t.rotation) && IsFinite4(b.velocity) &&
           std::isfinite(b.angularVelocity);
}
} // namespace

// -- Motion ------------------------------------------------------------------------------

TEST(PhysicsStepMotion, FreeFallFollowsTheClosedFormOfPositionsBeforeVelocities)
{
    // Each step moves by the velocity it started with, then gathers a step of gravity:
    // after k steps v = -k g dt and y = y0 - g dt^2 k (k - 1) / 2.
    world w;
    bodyRecipe s = Box({0, 0, 0, 0});
    s.velocity = {2, 0, 0, 0};
    entity& box = w.Add(s);
    for (int k = 1; k <= 240; ++k)
    {
        w.Step();
        const double expectedV = -k * double(g) * dt;
        const double expectedDrop = double(g) * dt * dt * k * (k - 1) / 2.0;
        EXPECT_NEAR(BodyOf(box).velocity.y, expectedV, 1e-4 * std::fabs(expectedV)) << "step " << k;
        EXPECT_NEAR(-TransformOf(box).position.y, expectedDrop, 1e-4 * expectedDrop) << "step " << k;
        EXPECT_NEAR(TransformOf(box).position.x, 2.0 * dt * k, 1e-4 * 2.0 * dt * k) << "step " << k;
        EXPECT_EQ(BodyOf(box).velocity.x, 2.0f);
    }
    EXPECT_TRUE(w.outlet.messages.empty());
}

TEST(PhysicsStepMotion, LocksFreezeTheirAxisOfPositionButNotTheVelocity)
{
    struct Case
    {
        const char* name;
        bool xLock, yLock, rotationalLock, isStatic;
        bool xMoves, yMoves, turns, gathersGravity;
    } cases[] = {
        {"free", false, false, false, false, true, true, true, true},
        {"xLock keeps y", true, false, false, false, true, false, true, true},
        {"yLock keeps x", false, true, false, false, false, true, true, true},
        {"both locks keep both", true, true, false, false, false, false, true, true},
        {"rotationalLock keeps the rotation", false, false, true, false, true, true, false, true},
        {"a static body moves by its velocity without gravity", false, false, false, true, true, true, true,
         false},
    };
    for (const auto& c : cases)
    {
        world w;
        bodyRecipe s = Box({1, 2, 0, 0});
        s.velocity = {1.5f, 0.5f, 0, 0};
        s.angularVelocity = 2.0f;
        s.xLock = c.xLock;
        s.yLock = c.yLock;
        s.rotationalLock = c.rotationalLock;
        s.isStatic = c.isStatic;
        entity& box = w.Add(s);
        if (c.isStatic)
            BodyOf(box).angularVelocity = 2.0f; // static bodies lose their spin when built
        w.Steps(30);
        const transform& t = TransformOf(box);
        EXPECT_EQ(t.position.x != 1.0f, c.xMoves) << c.name;
        EXPECT_EQ(t.position.y != 2.0f, c.yMoves) << c.name;
        EXPECT_EQ(t.rotation != 0.0f, c.turns) << c.name;
        if (c.turns)
        {
            EXPECT_NEAR(t.rotation, -30 * dt * 2.0f, 1e-5) << c.name;
        }
        const float expectedVy = c.gathersGravity ? 0.5f - 30 * g * dt : 0.5f;
        EXPECT_NEAR(BodyOf(box).velocity.y, expectedVy, 1e-4) << c.name;
        EXPECT_EQ(BodyOf(box).velocity.x, 1.5f) << c.name;
    }
}

// -- Resting contact ---------------------------------------------------------------------

TEST(PhysicsStepContact, ABoxFallsAndRestsOnAFloorInEitherListOrder)
{
    for (bool floorFirst : {true, false})
    {
        SCOPED_TRACE(floorFirst ? "floor first" : "box first");
        world w;
        entity* box = nullptr;
        if (floorFirst)
        {
            w.Add(Floor());
            box = &w.Add(Box({0, 2, 0, 0}));
        }
        else
        {
            box = &w.Add(Box({0, 2, 0, 0}));
            w.Add(Floor());
        }

        int firstContact = -1;
        std::vector<float> heights;
        for (int k = 0; k < 240; ++k)
        {
            w.Step();
            const size_t messages = w.outlet.messages.size();
            if (firstContact < 0 && messages > 0)
                firstContact = k;
            if (firstContact >= 0)
            {
                ASSERT_EQ(messages, 1u) << "step " << k << ": one message per step from the first contact on";
            }
            heights.push_back(TransformOf(*box).position.y);
        }
        ASSERT_GT(firstContact, 0);

        const rigidBody& b = BodyOf(*box);
        EXPECT_LT(std::hypot(b.velocity.x, b.velocity.y), 1e-3f);
        EXPECT_LT(std::fabs(TransformOf(*box).rotation), 1e-4f);
        ASSERT_EQ(w.step.manifolds.size(), 1u);
        const float penetration = w.step.manifolds[0].penetration;
        EXPECT_GT(penetration, 0.0f);
        EXPECT_LE(penetration, 0.021f);
        for (size_t k = heights.size() - 100; k < heights.size(); ++k)
            EXPECT_NEAR(heights[k], heights.back(), 1e-5f) << "step " << k;
        // Resting on the floor's top face at 0.5, a little inside it.
        EXPECT_NEAR(heights.back(), 1.0f, 0.021f);
    }
}

TEST(PhysicsStepContact, ACornerLandingTurnsTheBoxUnlessItsRotationIsLocked)
{
    for (bool locked : {false, true})
    {
        world w;
        w.Add(Floor());
        bodyRecipe s = Box({0, 1.5f, 0, 0});
        s.rotation = 0.3f;
        s.rotationalLock = locked;
        entity& box = w.Add(s);
        w.Steps(120);
        if (locked)
            EXPECT_EQ(TransformOf(box).rotation, 0.3f);
        else
            EXPECT_GT(std::fabs(TransformOf(box).rotation - 0.3f), 0.05f);
        EXPECT_NEAR(TransformOf(box).position.x, 0.0f, 1.0f) << (locked ? "locked" : "free");
        EXPECT_GT(TransformOf(box).position.y, 0.5f) << "the box must not fall through";
    }
}

TEST(PhysicsStepContact, ResolvedContactsSetDepthAndFourthComponentToZero)
{
    world w;
    entity& floor = w.Add(Floor({0, 0, 0.75f, 0.5f}));
    entity& box = w.Add(Box({0, 0.95f, 0.5f, 0.25f}));
    bodyRecipe away = Box({50, 0, 0.5f, 0.25f}, "away");
    entity& far = w.Add(away);
    w.Step();
    ASSERT_EQ(w.step.manifolds.size(), 1u);
    for (const entity* e : {&floor, &box})
    {
        EXPECT_EQ(TransformOf(*e).position.z, 0.0f) << e->name;
        EXPECT_EQ(TransformOf(*e).position.w, 0.0f) << e->name;
    }
    EXPECT_EQ(TransformOf(far).position.z, 0.5f);
    EXPECT_EQ(TransformOf(far).position.w, 0.25f);
}

// -- Which pairs are tested, and what is announced ----------------------------------------

TEST(PhysicsStepPairs, TwoBodiesThatCannotMoveAreNeverTested)
{
    world w;
    w.Add(Floor());
    w.Add(Floor({0.5f, 0.2f, 0, 0}));
    w.Steps(3);
    EXPECT_TRUE(w.outlet.messages.empty());
    EXPECT_TRUE(w.step.manifolds.empty());
    EXPECT_EQ(w.step.lastCounts.narrowCalls, 0u);
}

TEST(PhysicsStepPairs, AStaticBodyWithAVelocityMovesAndLiftsABoxOnIt)
{
    world w;
    bodyRecipe platform = Floor();
    platform.scale = {4, 1, 1, 1};
    platform.velocity = {0, 0.5f, 0, 0};
    entity& lift = w.Add(platform);
    entity& box = w.Add(Box({0, 1.0f, 0, 0}));
    w.Steps(240);
    const float liftY = TransformOf(lift).position.y;
    EXPECT_NEAR(liftY, 240 * dt * 0.5f, 1e-3f);
    EXPECT_EQ(BodyOf(lift).velocity.y, 0.5f) << "an immovable body keeps its velocity";
    EXPECT_NEAR(TransformOf(box).position.y - liftY, 1.0f, 0.03f) << "the box rides on the platform";
}

TEST(PhysicsStepPairs, GhostsAreAnnouncedEveryStepAndPushNothing)
{
    struct Case
    {
        const char* name;
        bool ghostIsCircle;
        bool partnerStatic;
    } cases[] = {
        {"ghost box in a static floor", false, true},
        {"ghost disc against a falling box", true, false},
    };
    for (const auto& c : cases)
    {
        world w;
        bodyRecipe partner = c.partnerStatic ? Floor() : Box({0, 0, 0, 0}, "partner");
        bodyRecipe ghost = Box({0.1f, 0.6f, 0, 0}, "ghost");
        ghost.ghost = true;
        ghost.circle = c.ghostIsCircle;
        entity& a = w.Add(partner);
        entity& b = w.Add(ghost);
        // Twins far away fall by gravity alone.
        world alone;
        partner.position.x += 100;
        ghost.position.x += 100;
        entity& aAlone = alone.Add(partner);
        world alone2;
        entity& bAlone = alone2.Add(ghost);
        for (int k = 0; k < 20; ++k)
        {
            w.Step();
            alone.Step();
            alone2.Step();
            ASSERT_EQ(w.outlet.messages.size(), 1u) << c.name << " step " << k;
            EXPECT_EQ(w.outlet.messages[0]->entityA, &a);
            EXPECT_EQ(w.outlet.messages[0]->entityB, &b);
        }
        EXPECT_TRUE(w.step.manifolds.empty()) << c.name;
        EXPECT_EQ(TransformOf(a).position.y, TransformOf(aAlone).position.y) << c.name;
        EXPECT_EQ(TransformOf(b).position.y, TransformOf(bAlone).position.y) << c.name;
        EXPECT_EQ(BodyOf(b).velocity.y, BodyOf(bAlone).velocity.y) << c.name;
        EXPECT_EQ(TransformOf(b).rotation, 0.0f) << c.name;
    }
}

TEST(PhysicsStepPairs, TheMessageNamesTheEarlierEntityFirstWithItsNormalAndPreSolveVelocities)
{
    struct Case
    {
        const char* name;
        bool aCircle, bCircle;
        float bX;
        float normalX; // the message's normal is along x
    } cases[] = {
        {"polygon, polygon", false, false, 0.9f, 1.0f},
        {"polygon, circle", false, true, 0.7f, 1.0f},
        // The narrow phase takes the polygon as its first body: the normal points at A.
        {"circle, polygon", true, false, 0.7f, -1.0f},
        {"circle, circle", true, true, 0.4f, 1.0f},
    };
    for (const auto& c : cases)
    {
        world w;
        bodyRecipe sa = Box({0, 0, 0, 0}, "a");
        sa.circle = c.aCircle;
        sa.velocity = {0.25f, 1.0f, 0, 0};
        bodyRecipe sb = Box({c.bX, 0, 0, 0}, "b");
        sb.circle = c.bCircle;
        sb.velocity = {-0.25f, 1.0f, 0, 0}; // the same fall keeps the pair level
        entity& a = w.Add(sa);
        entity& b = w.Add(sb);
        w.Step();
        ASSERT_EQ(w.outlet.messages.size(), 1u) << c.name;
        const messageCollisionDetected& m = *w.outlet.messages[0];
        EXPECT_EQ(m.type, messageType::CollisionDetected);
        EXPECT_EQ(m.entityA, &a) << c.name;
        EXPECT_EQ(m.entityB, &b) << c.name;
        EXPECT_NEAR(m.normal.x, c.normalX, 1e-6f) << c.name;
        EXPECT_NEAR(m.normal.y, 0.0f, 1e-6f) << c.name;
        // After the first half step of gravity, before the solver.
        const float halfStep = -g * dt * 0.5f;
        EXPECT_FLOAT_EQ(m.velocityA.x, 0.25f) << c.name;
        EXPECT_FLOAT_EQ(m.velocityA.y, 1.0f + halfStep) << c.name;
        EXPECT_FLOAT_EQ(m.velocityB.x, -0.25f) << c.name;
        EXPECT_FLOAT_EQ(m.velocityB.y, 1.0f + halfStep) << c.name;
        // The solver ran afterwards and pushed the two apart.
        EXPECT_LT(BodyOf(a).velocity.x, 0.25f) << c.name;
        EXPECT_GT(BodyOf(b).velocity.x, -0.25f) << c.name;
    }
}

TEST(PhysicsStepPairs, MessagesComeInPairOrderAndEntriesWithoutABodyArePassedOver)
{
    world w;
    entity& floor = w.Add(Floor());
    entity& left = w.Add(Box({-2, 0.95f, 0, 0}, "left"));
    entity& right = w.Add(Box({2, 0.95f, 0, 0}, "right"));
    entity& top = w.Add(Box({2, 1.9f, 0, 0}, "on right")); // on the right box, above the floor
    entity bare;                                           // no components: not a body
    w.list.insert(w.list.begin() + 1, &bare);
    w.list.push_back(nullptr);
    w.Step();
    const std::pair<entity*, entity*> expected[] = {{&floor, &left}, {&floor, &right}, {&right, &top}};
    ASSERT_EQ(w.outlet.messages.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k)
    {
        EXPECT_EQ(w.outlet.messages[k]->entityA, expected[k].first) << k;
        EXPECT_EQ(w.outlet.messages[k]->entityB, expected[k].second) << k;
    }
    EXPECT_EQ(w.step.lastCounts.bodies, 4u);
    EXPECT_EQ(w.step.manifolds.size(), 3u);
}

// -- The solver and the positional correction ----------------------------------------------

namespace
{
struct contactScene
{
    std::shared_ptr<rigidBody> ground = std::make_shared<rigidBody>(); // immovable
    std::shared_ptr<rigidBody> box = std::make_shared<rigidBody>();
    std::shared_ptr<transform> groundPlace = std::make_shared<transform>();
    std::shared_ptr<transform> boxPlace = std::make_shared<transform>();
    manifold m{ground, groundPlace, box, boxPlace};

    // A unit box (inverse mass 1, inverse inertia 6) on the ground, its two bottom
    // corners touching, the normal pointing up from the ground to the box.
    contactScene()
    {
        box->inverseMass = 1.0f;
        box->inverseInertia = 6.0f;
        m.normal = {0, 1, 0, 0};
        m.contacts[0] = {-0.5f, -0.5f, 0, 0};
        m.contacts[1] = {0.5f, -0.5f, 0, 0};
        m.contactCount = 2;
        m.penetration = 0.01f;
        m.Initialize(dt);
    }
};
} // namespace

TEST(PhysicsStepSolver, EveryContactOfAPassSeesTheMotionThePassBeganWith)
{
    // Each corner gets j = 1 / (1 + 0.5^2 x 6) / 2 = 0.2 from the same approach speed 1;
    // their turns cancel. Had the second corner seen the first one's result, the box
    // would be left turning.
    contactScene s;
    s.box->velocity = {0, -1, 0, 0};
    s.m.ApplyImpulse();
    EXPECT_NEAR(s.box->velocity.y, -0.6f, 1e-6f);
    EXPECT_NEAR(s.box->angularVelocity, 0.0f, 1e-6f);
    EXPECT_EQ(s.ground->velocity.y, 0.0f);
}

TEST(PhysicsStepSolver, PassesContactsAndLocks)
{
    struct Case
    {
        const char* name;
        vector4 velocity;
        float angularVelocity;
        bool rotationalLock;
        bool swapContacts;
        uint32_t contactCount;
        vector4 normal;
        vector4 expectedVelocity;
        float expectedAngular;
    } cases[] = {
        // Turning at 1, the box leaves the first corner and presses on the second: the
        // pass ends at the first.
        {"a separating first contact ends the pass",
         {0, 0, 0, 0},
         1.0f,
         false,
         false,
         2,
         {0, 1, 0, 0},
         {0, 0, 0, 0},
         1.0f},
        // The other way round the pressing corner gets j = 0.5 / 2.5 / 2 (and a little
        // friction), then the separating one ends the pass.
        {"the pressing corner first is resolved",
         {0, 0, 0, 0},
         1.0f,
         false,
         true,
         2,
         {0, 1, 0, 0},
         {0.00028284f, 0.1f, 0, 0},
         0.6991515f},
        // One corner only: j = 1 / 2.5 turns a free box; a locked one keeps its spin but
        // still gets only the j of the inertia term.
        {"one corner turns a free box",
         {0, -1, 0, 0},
         0.0f,
         false,
         false,
         1,
         {0, 1, 0, 0},
         {0, -0.6f, 0, 0},
         1.2f},
        {"a locked box keeps its spin",
         {0, -1, 0, 0},
         0.0f,
         true,
         false,
         1,
         {0, 1, 0, 0},
         {0, -0.6f, 0, 0},
         0.0f},
        // A normal that leans in depth pushes in the plane only.
        {"impulses leave z and w alone",
         {0, -1, 0.3f, 0.2f},
         0.0f,
         false,
         false,
         2,
         {0, 0.8f, 0.6f, 0},
         {0, -0.673229f, 0.3f, 0.2f},
         0.0f},
    };
    for (const auto& c : cases)
    {
        contactScene s;
        s.box->velocity = c.velocity;
        s.box->angularVelocity = c.angularVelocity;
        s.box->rotationalLock = c.rotationalLock;
        s.m.normal = c.normal;
        s.m.contactCount = c.contactCount;
        if (c.swapContacts)
            std::swap(s.m.contacts[0], s.m.contacts[1]);
        s.m.ApplyImpulse();
        EXPECT_NEAR(s.box->velocity.x, c.expectedVelocity.x, 1e-6f) << c.name;
        EXPECT_NEAR(s.box->velocity.y, c.expectedVelocity.y, 1e-6f) << c.name;
        EXPECT_EQ(s.box->velocity.z, c.expectedVelocity.z) << c.name;
        EXPECT_EQ(s.box->velocity.w, c.expectedVelocity.w) << c.name;
        EXPECT_NEAR(s.box->angularVelocity, c.expectedAngular, 1e-6f) << c.name;
    }
}

TEST(PhysicsStepSolver, FrictionIsTheSquareRootMixAndHoldsOnlyAboveOne)
{
    // One contact straight under the centre (no lever), sliding at 1 while approaching at
    // 1: the normal impulse is 1 and the tangent one 1 times the friction factor, which
    // is sqrt(A.dynamic x B.dynamic + A.dynamic^2) with A the ground.
    struct Case
    {
        const char* name;
        float groundStatic, groundDynamic, boxStatic, boxDynamic;
        float expectedVx;
    } cases[] = {
        {"defaults", 0.002f, 0.002f, 0.002f, 0.002f, 1.0f - std::sqrt(2.0f) * 0.002f},
        {"the ground's friction counts twice", 0.002f, 0.5f, 0.002f, 0.1f, 1.0f - std::sqrt(0.3f)},
        {"static above 1 stops the slide", 2.0f, 0.002f, 2.0f, 0.002f, 0.0f},
        {"static of exactly 1 does not", 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        // Set below 0 at run time: a negative product counts as 0 instead of giving NaN.
        {"negative frictions", -1.0f, -0.5f, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        contactScene s;
        s.box->inverseInertia = 0.0f;
        s.ground->staticFriction = c.groundStatic;
        s.ground->dynamicFriction = c.groundDynamic;
        s.box->staticFriction = c.boxStatic;
        s.box->dynamicFriction = c.boxDynamic;
        s.m.contacts[0] = {0, -0.5f, 0, 0};
        s.m.contactCount = 1;
        s.m.Initialize(dt);
        EXPECT_EQ(s.m.restitution, 0.0f);
        s.box->velocity = {1, -1, 0, 0};
        s.m.ApplyImpulse();
        EXPECT_NEAR(s.box->velocity.x, c.expectedVx, 1e-6f) << c.name;
        EXPECT_NEAR(s.box->velocity.y, 0.0f, 1e-6f) << c.name;
    }
}

TEST(PhysicsStepSolver, TheWaveOrderGivesExactlyWhatTheListOrderGives)
{
    // Random contacts among a few bodies, so that most of them share a body with another:
    // twenty passes in list order and twenty in the schedule's order must leave every
    // body with the same bits.
    std::mt19937 random(7);
    auto uniform = [&random](float low, float high)
    { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int scene = 0; scene < 20; ++scene)
    {
        std::vector<std::shared_ptr<rigidBody>> bodies[2];
        std::vector<std::shared_ptr<transform>> places;
        for (int k = 0; k < 8; ++k)
        {
            auto b = std::make_shared<rigidBody>();
            b->inverseMass = k == 0 ? 0.0f : uniform(0.2f, 2.0f);
            b->inverseInertia = k == 0 ? 0.0f : uniform(0.5f, 8.0f);
            b->rotationalLock = k == 3;
            b->velocity = {uniform(-2, 2), uniform(-2, 2), 0, 0};
            b->angularVelocity = uniform(-1, 1);
            b->dynamicFriction = uniform(0, 0.5f);
            b->staticFriction = uniform(0, 2);
            bodies[0].push_back(b);
            bodies[1].push_back(std::make_shared<rigidBody>(*b));
            auto t = std::make_shared<transform>();
            t->position = {uniform(-3, 3), uniform(-3, 3), 0, 0};
            places.push_back(t);
        }
        std::vector<solverManifold> records[2];
        for (int m = 0; m < 30; ++m)
        {
            const size_t a = random() % 8;
            const size_t b = m == 5 ? a : random() % 8; // one record holds the same body twice
            const float angle = uniform(0, 6.3f);
            const uint32_t contactCount = 1 + random() % 2;
            const vector4 p0{uniform(-3, 3), uniform(-3, 3), 0, 0};
            const vector4 p1{uniform(-3, 3), uniform(-3, 3), 0, 0};
            for (int copy = 0; copy < 2; ++copy)
            {
                manifold made(bodies[copy][a], places[a], bodies[copy][b], places[b]);
                made.normal = {std::cos(angle), std::sin(angle), 0, 0};
                made.contactCount = contactCount;
                made.contacts[0] = p0;
                made.contacts[1] = p1;
                made.Initialize(dt);
                solverManifold r;
                PrepareSolver(made, r);
                records[copy].push_back(r);
            }
        }
        solverSchedule schedule;
        schedule.Build(records[1]);
        EXPECT_LT(schedule.groups.size(), records[1].size()) << "some records are passed side by side";
        for (int pass = 0; pass < 20; ++pass)
        {
            for (const solverManifold& r : records[0])
                SolverPass(r);
            schedule.Pass();
        }
        for (size_t k = 0; k < 8; ++k)
        {
            const rigidBody& listed = *bodies[0][k];
            const rigidBody& waved = *bodies[1][k];
            EXPECT_EQ(std::bit_cast<uint32_t>(listed.velocity.x), std::bit_cast<uint32_t>(waved.velocity.x))
                << k;
            EXPECT_EQ(std::bit_cast<uint32_t>(listed.velocity.y), std::bit_cast<uint32_t>(waved.velocity.y))
                << k;
            EXPECT_EQ(std::bit_cast<uint32_t>(listed.angularVelocity),
                      std::bit_cast<uint32_t>(waved.angularVelocity))
                << k;
        }
    }
}

TEST(PhysicsStepSolver, PositionalCorrectionMovesBeyondTheSlopSharedByInverseMass)
{
    struct Case
    {
        const char* name;
        float penetration, groundInverseMass;
        float groundMoves, boxMoves;
    } cases[] = {
        {"all on the movable body", 0.12f, 0.0f, 0.0f, 0.06f},
        {"shared by equal masses", 0.12f, 1.0f, -0.03f, 0.03f},
        {"at the slop", 0.02f, 0.0f, 0.0f, 0.0f},
        {"within the slop", 0.01f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        contactScene s;
        s.ground->inverseMass = c.groundInverseMass;
        s.m.penetration = c.penetration;
        s.groundPlace->position = {0, 0, 0.5f, 0.25f};
        s.boxPlace->position = {0, 1, 0.5f, 0.25f};
        s.boxPlace->dirty = false;
        physicsStep::PositionalCorrection(s.m);
        EXPECT_NEAR(s.groundPlace->position.y, c.groundMoves, 1e-6f) << c.name;
        EXPECT_NEAR(s.boxPlace->position.y, 1.0f + c.boxMoves, 1e-6f) << c.name;
        for (const transform* t : {s.groundPlace.get(), s.boxPlace.get()})
        {
            EXPECT_EQ(t->position.z, 0.0f) << c.name;
            EXPECT_EQ(t->position.w, 0.0f) << c.name;
        }
        EXPECT_TRUE(s.boxPlace->dirty) << c.name;
    }
}

// -- Magnets -------------------------------------------------------------------------------

namespace
{
// A static magnet square at the origin and a movable one three units to its right, at
// rest: the surface point nearest the mover is (0.5, 0), the mover's own boundary toward
// it (2.5, 0), so the gap is 2 and the distance to the point 2.5.
struct magnetScene
{
    world w;
    entity* surface;
    entity* mover;

    magnetScene(int32_t surfacePole, int32_t moverPole, float strengthProduct, float moverRange)
    {
        bodyRecipe s = Box({0, 0, 0, 0}, "surface");
        s.isStatic = true;
        s.pole = surfacePole;
        s.strength = 1.0f;
        s.range = 1.0f;
        bodyRecipe m = Box({3, 0, 0, 0}, "mover");
        m.pole = moverPole;
        m.strength = strengthProduct;
        m.range = moverRange;
        surface = &w.Add(s);
        mover = &w.Add(m);
    }
};
} // namespace

TEST(PhysicsStepMagnets, ForceRangeAndDirectionTable)
{
    const float fourPi = 12.566371f;
    const float distanceSquared = 6.25f;
    struct strength
    {
        const char* name;
        float product;
        float force; // before the factor 0.9
    } strengths[] = {
        {"tiny strengths give the least force", 1e-3f, 5.0f},
        {"the force follows the strengths between the limits", 20.0f * distanceSquared * fourPi, 20.0f},
        {"huge strengths give the most force", 1e6f, 45.0f},
    };
    for (bool equalPoles : {true, false})
        for (const auto& st : strengths)
            for (float range : {1.01f, 0.99f})
            {
                const bool inRange = range > 1.0f;
                const std::string name = std::string(equalPoles ? "equal poles, " : "opposite poles, ") +
                                         st.name + (inRange ? ", in range" : ", out of range");
                magnetScene s(1, equalPoles ? 1 : -1, st.product, range);
                s.w.Step();
                ASSERT_EQ(s.w.step.magnetPairs.size(), inRange ? 1u : 0u) << name;
                const float vx = BodyOf(*s.mover).velocity.x;
                if (!inRange)
                {
                    EXPECT_EQ(vx, 0.0f) << name;
                    continue;
                }
                EXPECT_EQ(s.w.step.magnetPairs[0].distanceSquared, distanceSquared) << name;
                // Only the second half step sees the magnet force; equal poles push away.
                const float expected = 0.9f * st.force * dt * 0.5f * (equalPoles ? 1.0f : -1.0f);
                EXPECT_NEAR(vx, expected, std::fabs(expected) * 1e-5f) << name;
                EXPECT_EQ(BodyOf(*s.surface).velocity.x, 0.0f) << name;
            }
    // The least force, spelled out: 0.9 x 5 x dt / 2.
    magnetScene least(1, 1, 0.0f, 1.01f);
    least.w.Step();
    EXPECT_NEAR(BodyOf(*least.mover).velocity.x, 0.01875f, 1e-6f);
}

TEST(PhysicsStepMagnets, TheMovableBodyIsTheMoverAndBothGetTheForce)
{
    // With both movable, the earlier body moves toward or away from the later one's
    // surface, and the later one gets the opposite push.
    world w;
    bodyRecipe a = Box({3, 0, 0, 0}, "a");
    a.pole = -1;
    a.strength = 1e6f;
    a.range = 1.5f;
    bodyRecipe b = Box({0, 0, 0, 0}, "b");
    b.pole = 1;
    b.strength = 1.0f;
    b.range = 1.5f;
    entity& ea = w.Add(a);
    entity& eb = w.Add(b);
    w.Step();
    ASSERT_EQ(w.step.magnetPairs.size(), 1u);
    EXPECT_EQ(w.step.magnetPairs[0].movingBody.get(), &BodyOf(ea));
    const float push = 0.9f * 45.0f * dt * 0.5f;
    EXPECT_NEAR(BodyOf(ea).velocity.x, -push, 1e-6f) << "opposite poles attract";
    EXPECT_NEAR(BodyOf(eb).velocity.x, push, 1e-6f);
}

TEST(PhysicsStepMagnets, RangeEdgeCasesAndTheZeroOverZeroForce)
{
    {
        // Overlapping magnets with no range at all are never in range (0 > 0 is false).
        magnetScene s(1, 1, 1.0f, 0.0f);
        BodyOf(*s.surface).magnetRange = 0.0f;
        TransformOf(*s.mover).position = {0.8f, 0, 0, 0};
        s.w.Step();
        EXPECT_TRUE(s.w.step.magnetPairs.empty());
        EXPECT_EQ(s.w.outlet.visuals.size(), 2u) << "tested, out of range";
    }
    {
        // Two discs on one centre with zero strengths: the distance is 0 and so is the
        // product; the force counts as the least one along no direction at all.
        world w;
        bodyRecipe s = Box({0, 0, 0, 0}, "surface");
        s.circle = true;
        s.isStatic = true;
        s.pole = 1;
        s.range = 1.0f;
        bodyRecipe m = s;
        m.name = "mover";
        m.isStatic = false;
        entity& surface = w.Add(s);
        entity& mover = w.Add(m);
        w.Steps(10);
        ASSERT_EQ(w.step.magnetPairs.size(), 1u);
        EXPECT_TRUE(Finite(surface));
        EXPECT_TRUE(Finite(mover));
    }
}

TEST(PhysicsStepMagnets, EachBodyShowsWhetherAnyPartnerWasInRangeOnceAfterThePairs)
{
    // The mover is in range of the first surface and out of range of the second, which
    // comes later in the list: it still shows as in range.
    world w;
    bodyRecipe near = Box({0, 0, 0, 0}, "near");
    near.isStatic = true;
    near.pole = 1;
    near.strength = 1.0f;
    near.range = 1.5f;
    bodyRecipe far = near;
    far.name = "far";
    far.position = {10, 0, 0, 0}; // gap 6, reach 2.5
    far.pole = -1;
    bodyRecipe mover = Box({3, 0, 0, 0}, "mover");
    mover.pole = 1;
    mover.strength = 1.0f;
    mover.range = 1.0f;
    entity& eNear = w.Add(near);
    entity& eMover = w.Add(mover);
    entity& eFar = w.Add(far);
    bodyRecipe neutral = Box({3, 1, 0, 0}, "neutral");
    w.Add(neutral);
    w.Step();
    ASSERT_EQ(w.outlet.visuals.size(), 3u);
    const physicstest::recordingOutlet::visual expected[] = {
        {&eNear, 1, true}, {&eMover, 1, true}, {&eFar, -1, false}};
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(w.outlet.visuals[k].body, expected[k].body) << k;
        EXPECT_EQ(w.outlet.visuals[k].pole, expected[k].pole) << k;
        EXPECT_EQ(w.outlet.visuals[k].inRange, expected[k].inRange) << k;
    }
}

TEST(PhysicsStepMagnets, ThePlayersSoundFollowsEveryMagnetTestOfItsPairs)
{
    struct Case
    {
        const char* name;
        bool playerFirst;
        int32_t otherPole;
        float moverRange;
        bool inRange;
        float envBlueRed;
    } cases[] = {
        {"in range, the later body's pole +", false, 1, 1.5f, true, 1.0f},
        {"in range, the later body's pole -", true, -1, 1.5f, true, -1.0f},
        {"in range, the later (player's) pole +", true, 1, 1.5f, true, 1.0f},
        {"out of range", false, 1, 0.5f, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        world w;
        bodyRecipe player = Box({3, 0, 0, 0}, "player");
        player.archetype = "player";
        player.pole = 1;
        player.range = c.moverRange;
        bodyRecipe other = Box({0, 0, 0, 0}, "magnet");
        other.isStatic = true;
        other.pole = c.otherPole;
        other.range = 1.0f;
        entity* p = nullptr;
        if (c.playerFirst)
        {
            p = &w.Add(player);
            w.Add(other);
        }
        else
        {
            w.Add(other);
            p = &w.Add(player);
        }
        auto sound = std::make_shared<transform>(); // any component stands for the sound
        p->SetComponent(ct::sound, sound);
        w.Step();
        ASSERT_EQ(w.outlet.sounds.size(), 1u) << c.name;
        EXPECT_EQ(w.outlet.sounds[0].target, sound.get()) << c.name;
        EXPECT_EQ(w.outlet.sounds[0].inRange, c.inRange) << c.name;
        EXPECT_EQ(w.outlet.sounds[0].envBlueRed, c.envBlueRed) << c.name;
    }
    // Without a sound component, or without the player, nothing is said.
    magnetScene s(1, 1, 1.0f, 1.5f);
    s.mover->archetype = "player";
    s.w.Step();
    EXPECT_TRUE(s.w.outlet.sounds.empty());
}

// -- Robustness and results that must not move -----------------------------------------------

TEST(PhysicsStepRobustness, BadNumbersGiveNoNaNAndNoCrash)
{
    // Read from a file: a negative density and negative frictions.
    rapidjson::Document d;
    d.Parse(R"({"ct_rigidBody": {"density": -2.0, "staticFriction": -0.5, "dynamicFriction": -1.0},
                "ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [{"x": -0.5, "y": -0.5},
                    {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}, {"x": -0.5, "y": 0.5}]}})");
    ASSERT_FALSE(d.HasParseError());
    world w;
    w.Add(Floor());
    entity& readBox = w.Add(Box({0, 0.9f, 0, 0}, "read"));
    {
        TraceCapture reports;
        readBox.SetComponent(ct::physics, physicsParser().Parse(d));
        EXPECT_EQ(reports.reports.size(), 3u);
        EXPECT_TRUE(reports.Mentions("\"density\" is negative"));
    }
    entity& falling = w.Add(Box({0.2f, 1.8f, 0, 0}, "falling"));
    // Set at run time, past the reader.
    BodyOf(falling).staticFriction = -3.0f;
    BodyOf(falling).dynamicFriction = -3.0f;
    // A body at infinity and one at NaN among them.
    entity& lost = w.Add(Box({std::numeric_limits<float>::infinity(), 0.5f, 0, 0}, "lost"));
    entity& broken = w.Add(Box({0, std::numeric_limits<float>::quiet_NaN(), 0, 0}, "broken"));
    BodyOf(lost).magneticPole = 1;
    BodyOf(broken).magneticPole = 1;
    BodyOf(falling).magneticPole = 1;
    BodyOf(falling).magnetRange = 5.0f;
    w.Steps(120);
    for (const entity* e : {w.list[0], &readBox, &falling})
        EXPECT_TRUE(Finite(*e)) << e->name;
    EXPECT_EQ(BodyOf(readBox).inverseMass, 0.0f) << "a negative mass cannot move";
}

TEST(PhysicsStepDeterminism, ASmallSceneEndsExactlyWhereItAlwaysHas)
{
    // Regenerate the recorded value only on purpose: any change of it is a change of what
    // the game does.
    world w;
    w.Add(Floor());
    bodyRecipe wall = Floor({-4, 2, 0, 0});
    wall.scale = {1, 4, 1, 1};
    w.Add(wall);
    for (int i = 0; i < 5; ++i)
    {
        bodyRecipe s = Box({-2.0f + i * 0.9f, 1.0f + i * 1.1f, 0, 0}, "box");
        s.rotation = 0.2f * i;
        s.scale = {1.0f + 0.1f * i, 1.0f, 1, 1};
        s.angularVelocity = 0.5f - 0.25f * i;
        w.Add(s);
    }
    for (int i = 0; i < 2; ++i)
    {
        bodyRecipe s = Box({-1.0f + 2.0f * i, 6.0f, 0, 0}, "disc");
        s.circle = true;
        s.scale = {2, 2, 1, 1};
        s.velocity = {1.0f - 2.0f * i, 0, 0, 0};
        w.Add(s);
    }
    bodyRecipe magnet = Box({2, 3, 0, 0}, "magnet");
    magnet.isStatic = true;
    magnet.pole = 1;
    magnet.strength = 30.0f;
    magnet.range = 2.0f;
    w.Add(magnet);
    bodyRecipe carrier = Box({3, 5, 0, 0}, "carrier");
    carrier.pole = -1;
    carrier.strength = 30.0f;
    carrier.range = 2.0f;
    carrier.rotationalLock = true;
    w.Add(carrier);

    size_t messages = 0;
    for (int k = 0; k < 600; ++k)
    {
        w.Step();
        messages += w.outlet.messages.size();
    }
    for (const entity* e : w.list)
        ASSERT_TRUE(Finite(*e)) << e->name;
    EXPECT_EQ(messages, 6556u);
    EXPECT_EQ(physicstest::Checksum(w.list), 16368855852591611620ull);
}
