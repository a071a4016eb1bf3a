/*
 * Checks how particles of interactive emitters bounce off physics bodies with polygon colliders.
 * Body and Drops build one entity each from a small spec, the system takes both through AddEntity,
 * and Update then rewrites the velocity, and in some cases the age, of the particle. The first
 * test runs a table of single bounces with a scripted random draw, so exact results can be
 * expected. The second covers when membership is decided and which space is walked.
 */
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systems/interactiveparticlessystem.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using animtest::ScopedRandom;

namespace
{
constexpr float pi = 3.14159265358979f;

// The defaults give an unrotated unit square resting at the origin, with edges at -0.5 and 0.5, so
// a row names only what differs.
struct bodySpec
{
    vector4 position{0, 0, 0, 0};
    float rotation = 0.0f;
    float scale = 1.0f;
    vector4 velocity{0, 0, 0, 0};
    bool circle = false;
    bool interactable = true;
};

// The particle's positions are in world space and are not offset by entityPosition, which matters
// for the distance between the two entities.
struct dropSpec
{
    vector4 position;         // of the particle
    vector4 previousPosition; // where its last move started
    vector4 velocity;
    vector4 entityPosition{0, 0, 0, 0};
    std::string name = "drops";
    float restitution = 1.0f;
    bool interactable = true;
};

// An entity with a transform and a physics body whose collider is the unit square of
// half-extent 0.5 (or a circle).
std::unique_ptr<entity> Body(const bodySpec& b)
{
    auto e = std::make_unique<entity>();
    e->name = "body";
    auto t = std::make_shared<transform>();
    t->position = b.position;
    t->rotation = b.rotation;
    t->scale = {b.scale, b.scale, 1, 1};
    e->SetComponent(ct::transform, t);
    std::shared_ptr<collider> shape;
    if (b.circle)
        shape = std::make_shared<colliderCircle>();
    else
        shape = std::make_shared<colliderPolygon>();
    // Read when the entity is added: without it the body does not become a member of the system.
    shape->isInteractableParts = b.interactable;
    auto body = std::make_shared<physics>(shape, std::make_shared<rigidBody>(), false);
    body->rigidBody->velocity = b.velocity;
    e->SetComponent(ct::physics, body);
    return e;
}

// An entity with one emitter holding one live particle 1 s into a 5 s life.
std::unique_ptr<entity> Drops(const dropSpec& d)
{
    auto e = std::make_unique<entity>();
    e->name = "drops";
    auto t = std::make_shared<transform>();
    t->position = d.entityPosition;
    e->SetComponent(ct::transform, t);
    emitterSettings s;
    s.emitterName = d.name;
    s.isInteractable = d.interactable;
    s.particleRestitution = d.restitution;
    particleEmitter emitter(s);
    renderInstance record;
    record.transform.position = d.position;
    particleState state;
    state.alive = true;
    // The age differs from the lifetime, so a particle killed by setting its age to 5 can be told
    // from one left alone at 1.
    state.lifetime = 5.0f;
    state.age = 1.0f;
    state.velocity = d.velocity;
    state.previousPosition = d.previousPosition;
    // The two lists run in parallel: index 0 in both is the same particle, and liveCount has to
    // agree with them.
    emitter.instances.push_back(record);
    emitter.states.push_back(state);
    emitter.liveCount = 1;
    auto bundle = std::make_shared<particleEmitterBundle>();
    // This stores a copy, so the emitter must be complete by now; later changes have to go through
    // EmitterOf.
    bundle->emitters.push_back(emitter);
    e->SetComponent(ct::particleEmitters, bundle);
    return e;
}

// Returns a reference into the bundle, so tests can read results and switch settings on the
// emitter that the system really uses.
particleEmitter& EmitterOf(entity& e)
{
    return e.Get<particleEmitterBundle>(ct::particleEmitters)->emitters[0];
}
} // namespace

TEST(InteractiveParticles, BouncesOffAUnitSquare)
{
    struct row
    {
        const char* what;
        bodySpec body;
        dropSpec drop;
        int32_t g;        // the restitution jitter's draw; -1: none is expected
        vector4 velocity; // afterwards
        bool killed;      // its age set to its lifetime
    };
    // Falling through the top edge at 1 unit per second, 0.05 below it.
    const dropSpec falling{{0, 0.45f, 0, 0}, {0, 0.55f, 0, 0}, {0, -1, 0, 0}};
    // Takes the spec by value, so each row alters its own copy and falling stays as it is.
    auto with = [](dropSpec d, auto change)
    {
        change(d);
        return d;
    };
    // The draw g shifts restitution by 0.4 * g / 32768 - 0.2: 16384 gives 0, 0 gives -0.2 and
    // 32767 almost +0.2. The sum is then held between 0 and 1, so 1.5 - 0.2 = 1.3 becomes 1. The
    // bounce returns 0.44 of the speed relative to the body, times that restitution. Against a
    // body rising at 2, the drop closes in at 3 and leaves at 3 * 0.44 + 2 = 3.32. In the turned
    // and doubled row, the right edge lies at x = 5 + 2 * 0.5 = 6, between 6.05 and 5.95.
    const row rows[] = {
        {"through the top edge, r 1", {}, falling, 16384, {0, 0.44f, 0, 0}, false},
        {"through the top edge, r 0.8", {}, falling, 0, {0, 0.44f * 0.8f, 0, 0}, false},
        {"a body moving up throws it back harder",
         {.velocity = {0, 2, 0, 0}},
         falling,
         16384,
         {0, 3.32f, 0, 0},
         false},
        {"restitution 0 keeps below 0.2",
         {},
         with(falling, [](dropSpec& d) { d.restitution = 0; }),
         32767,
         {0, 0.44f * (0.4f * 32767 / 32768 - 0.2f), 0, 0},
         false},
        {"restitution 0 at the low end stops it",
         {},
         with(falling, [](dropSpec& d) { d.restitution = 0; }),
         0,
         {0, 0, 0, 0},
         false},
        {"restitution 1.5 is held at 1",
         {},
         with(falling, [](dropSpec& d) { d.restitution = 1.5f; }),
         0,
         {0, 0.44f, 0, 0},
         false},
        {"outside, though its last move crossed an edge",
         {},
         {{0, 0.55f, 0, 0}, {0, 0.45f, 0, 0}, {0, 1, 0, 0}},
         -1,
         {0, 1, 0, 0},
         false},
        {"at rest inside", {}, {{0, 0.2f, 0, 0}, {0, 0.2f, 0, 0}, {0, 0, 0, 0}}, -1, {0, 0, 0, 0}, false},
        {"deep inside: the last 0.2 units cross nothing",
         {},
         {{0, 0.1f, 0, 0}, {0, 0.2f, 0, 0}, {0, -1, 0, 0}},
         -1,
         {0, -1, 0, 0},
         false},
        {"through the right edge of a moved, turned, doubled body",
         {.position = {5, 3, 0, 0}, .rotation = pi / 2, .scale = 2},
         {{5.95f, 3.2f, 0, 0}, {6.05f, 3.2f, 0, 0}, {-1, 0, 0, 0}},
         16384,
         {0.44f, 0, 0, 0},
         false},
        {"a slow rain drop dies",
         {},
         with(falling, [](dropSpec& d) { d.name = "rain"; }),
         16384,
         {0, 0.44f, 0, 0},
         true},
        {"a fast rain drop lives",
         {.velocity = {0, 2, 0, 0}},
         with(falling, [](dropSpec& d) { d.name = "rain"; }),
         16384,
         {0, 3.32f, 0, 0},
         false},
        {"another name is no rain",
         {},
         with(falling, [](dropSpec& d) { d.name = "rainy"; }),
         16384,
         {0, 0.44f, 0, 0},
         false},
        {"a circle body lets it pass", {.circle = true}, falling, -1, {0, -1, 0, 0}, false},
        {"a body without interactable parts is no member",
         {.interactable = false},
         falling,
         -1,
         {0, -1, 0, 0},
         false},
        {"an emitter that does not interact",
         {},
         with(falling, [](dropSpec& d) { d.interactable = false; }),
         -1,
         {0, -1, 0, 0},
         false},
        {"entities just within reach",
         {.position = {0, 0, 0, 0}},
         with(falling,
              [](dropSpec& d) {
                  // The entities' squared distance is 369.9 here and 370.1 in the next row, which
                  // brackets a limit of about 370, or 19.2 units. The particle itself is still at
                  // the square's edge, so the entity positions alone decide.
                  d.entityPosition = {std::sqrt(369.9f), 0, 0, 0};
              }),
         16384,
         {0, 0.44f, 0, 0},
         false},
        {"entities out of reach, by depth",
         {},
         with(falling,
              [](dropSpec& d) {
                  // The offset is in z, which shows that depth counts towards the distance
                  // although the bounce itself is worked out in x and y.
                  d.entityPosition = {0, 0, std::sqrt(370.1f), 0};
              }),
         -1,
         {0, -1, 0, 0},
         false},
    };
    for (const row& r : rows)
    {
        // Made anew for each row, since the check on the number of draws below expects exactly one
        // or none.
        ScopedRandom fresh;
        currentSpace = 0;
        isPaused = false;
        auto body = Body(r.body);
        auto drops = Drops(r.drop);
        interactiveParticlesSystem system;
        // The system is handed plain pointers, so the two owners above have to stay alive through
        // the update.
        system.AddEntity(body.get(), 0);
        system.AddEntity(drops.get(), 0);
        // Rows with -1 script nothing, because they must end before the jitter is drawn.
        if (r.g >= 0)
            ScriptRandom({r.g});
        system.Update();

        const particleState& s = EmitterOf(*drops).states[0];
        EXPECT_NEAR(s.velocity.x, r.velocity.x, 1e-5f) << r.what;
        EXPECT_NEAR(s.velocity.y, r.velocity.y, 1e-5f) << r.what;
        // An exact comparison works because the system does not age particles; the age changes
        // only when a drop is killed.
        EXPECT_EQ(s.age, r.killed ? 5.0f : 1.0f) << r.what;
        EXPECT_EQ(RandomDrawCount(), r.g >= 0 ? 1u : 0u) << r.what << ": one draw per bounce";
        EXPECT_EQ(EmitterOf(*drops).instances[0].transform.position.y, r.drop.position.y)
            << r.what << ": positions never change";
    }
}

TEST(InteractiveParticles, MembershipIsDecidedWhenAdded)
{
    ScopedRandom fresh;
    currentSpace = 0;
    interactiveParticlesSystem system;
    // Both component lists are empty, so membership rests on the flags of the collider and the
    // emitter, as the checks below show.
    EXPECT_TRUE(system.requiredComponentsA.empty());
    EXPECT_TRUE(system.requiredComponentsB.empty());
    EXPECT_TRUE(system.pausable);
    EXPECT_EQ(system.rate, 0);

    auto body = Body({});
    dropSpec d{{0, 0.45f, 0, 0}, {0, 0.55f, 0, 0}, {0, -1, 0, 0}};
    d.interactable = false;
    auto drops = Drops(d);
    system.AddEntity(body.get(), 0);
    system.AddEntity(drops.get(), 0);
    // The first index is the space and the second the group: bodies in 0, emitters in 1. The
    // assertion stops the test before a missing group is indexed.
    ASSERT_EQ(system.keyGroupMembers[0].size(), 2u);
    EXPECT_EQ(system.keyGroupMembers[0][0], std::vector<entity*>{body.get()});
    EXPECT_TRUE(system.keyGroupMembers[0][1].empty());

    // Switched on later, the emitter is not tested until the entity is added again.
    EmitterOf(*drops).settings.isInteractable = true;
    system.Update();
    EXPECT_EQ(EmitterOf(*drops).states[0].velocity.y, -1.0f);
    // Adding the entity again reads the flag afresh and puts the emitter into its group.
    system.AddEntity(drops.get(), 0);
    system.Update();
    // No draw is scripted here, so the result may lie anywhere from 0.352 to 0.44; only the change
    // of direction is checked.
    EXPECT_GT(EmitterOf(*drops).states[0].velocity.y, 0.0f);

    // Only the visible space is walked.
    auto other = Drops({{0, 0.45f, 0, 0}, {0, 0.55f, 0, 0}, {0, -1, 0, 0}});
    // Space 3 is not the current space 0, so this drop keeps falling at -1 although its own flag
    // is set.
    system.AddEntity(other.get(), 3);
    system.Update();
    EXPECT_EQ(EmitterOf(*other).states[0].velocity.y, -1.0f);
}
