// What the step keeps from one step to the next (its bodies, their placed shapes, the grid
// of bodies that stay put) must never show: a scene edited between steps, the way the
// editor or a behaviour edits it (writing the transform or the body directly, swapping
// components, changing the list), steps exactly as it would under a step that remembers
// nothing.
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/systems/physicsstep.h"
#include "tests/engine/systems/physicssteptestsupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using physicstest::BodyOf;
using physicstest::bodyRecipe;
using physicstest::Checksum;
using physicstest::dt;
using physicstest::TransformOf;

namespace
{
// A row of blocks that cannot move with a box resting on each, a disc, and a box with a
// pole resting on a block without one.
std::vector<bodyRecipe> Scene()
{
    std::vector<bodyRecipe> all;
    for (int k = 0; k < 8; ++k)
    {
        bodyRecipe block;
        block.name = "block" + std::to_string(k);
        block.position = {k * 3.0f, 0, 0, 0};
        block.scale = {2, 1, 1, 1};
        block.isStatic = true;
        all.push_back(block);
    }
    for (int k = 0; k < 8; ++k)
    {
        bodyRecipe box;
        box.name = "box" + std::to_string(k);
        box.position = {k * 3.0f + 0.2f, 1.0f, 0, 0};
        box.rotation = 0.05f * k;
        all.push_back(box);
    }
    bodyRecipe disc;
    disc.name = "disc";
    disc.circle = true;
    disc.scale = {2, 2, 1, 1};
    disc.position = {1.4f, 3.0f, 0, 0};
    all.push_back(disc);
    bodyRecipe magnet;
    magnet.name = "magnet";
    magnet.position = {30, 0, 0, 0};
    magnet.scale = {4, 1, 1, 1};
    magnet.isStatic = true;
    magnet.strength = 30.0f;
    magnet.range = 2.0f;
    all.push_back(magnet);
    bodyRecipe carried;
    carried.name = "carried";
    carried.position = {31, 1.0f, 0, 0};
    carried.pole = -1;
    carried.strength = 30.0f;
    carried.range = 2.0f;
    all.push_back(carried);
    return all;
}

colliderPolygon& PolygonOf(entity& e)
{
    return static_cast<colliderPolygon&>(*e.Get<physics>(ct::physics)->collider);
}

// The scene, its step and what the step announced, by entity name.
struct run
{
    explicit run(bool remembers) : remembers(remembers)
    {
        for (const bodyRecipe& r : Scene())
        {
            owned.push_back(physicstest::MakeBody(r));
            list.push_back(owned.back().get());
        }
        // One block a hexagon: more corners than a box.
        polygon hexagon;
        std::vector<vector4> corners;
        for (int k = 0; k < 6; ++k)
            corners.push_back({0.5f * std::cos(k * 1.0471976f), 0.5f * std::sin(k * 1.0471976f), 0, 0});
        hexagon.SetVertices(corners);
        PolygonOf(Named("block5")).SetShape(hexagon);
    }

    void Step()
    {
        outlet.Clear();
        if (remembers)
        {
            step.Run(list, dt, outlet);
        }
        else
        {
            physicsStep fresh;
            fresh.Run(list, dt, outlet);
        }
        for (const auto& m : outlet.messages)
            announced += m->entityA->name + "-" + m->entityB->name + " ";
        announced += "| ";
    }

    entity& Named(const std::string& name)
    {
        for (auto& e : owned)
            if (e->name == name)
                return *e;
        throw std::runtime_error("no entity " + name);
    }

    bool remembers;
    std::vector<std::unique_ptr<entity>> owned;
    std::vector<entity*> list;
    physicsStep step;
    physicstest::recordingOutlet outlet;
    std::string announced;
};

} // namespace

TEST(PhysicsStepCache, AnEditBetweenStepsIsSeenAsAFreshStepWouldSeeIt)
{
    struct edit
    {
        const char* name;
        std::function<void(run&)> apply;
    };
    const edit edits[] = {
        {"teleport a block, its changed flag left clear",
         [](run& r)
         {
             transform& t = TransformOf(r.Named("block2"));
             t.position.x += 1.5f;
             t.dirty = false;
         }},
        {"scale a block", [](run& r) { TransformOf(r.Named("block3")).scale.x = 0.5f; }},
        {"turn a block", [](run& r) { TransformOf(r.Named("block4")).rotation = 0.4f; }},
        {"lift a block by a hair", [](run& r) { TransformOf(r.Named("block5")).position.y += 1e-6f; }},
        {"reshape a block through its collider",
         [](run& r)
         {
             polygon narrow;
             const vector4 corners[3] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}, {0, 0.5f, 0, 0}};
             narrow.SetVertices(corners);
             PolygonOf(r.Named("block1")).SetShape(narrow);
         }},
        {"move a hexagon's vertices in place",
         [](run& r)
         {
             polygon& p = PolygonOf(r.Named("block5")).polygonShape;
             for (vector4& v : p.vertices)
                 v.y += 0.25f;
         }},
        {"move a block's vertices in place",
         [](run& r)
         {
             polygon& p = PolygonOf(r.Named("block6")).polygonShape;
             for (vector4& v : p.vertices)
                 v.y += 0.25f;
             p.ComputeFaceNormals();
         }},
        {"replace a block's physics component with a disc",
         [](run& r)
         {
             entity& e = r.Named("block0");
             e.SetComponent(ct::physics, std::make_shared<physics>(
                                             std::make_shared<colliderCircle>(1.0f, transform(), false, false),
                                             std::make_shared<rigidBody>(), true));
         }},
        {"replace a block's transform",
         [](run& r)
         {
             auto t = std::make_shared<transform>(TransformOf(r.Named("block7")));
             t->position.x -= 1.0f;
             r.Named("block7").SetComponent(ct::transform, t);
         }},
        {"take a block out of the list",
         [](run& r) { r.list.erase(r.list.begin() + 3); }},
        {"let a block fall",
         [](run& r)
         {
             rigidBody& b = BodyOf(r.Named("block2"));
             b.inverseMass = 1.0f;
             b.inverseInertia = 1.0f;
         }},
        {"switch a magnet on", [](run& r) { BodyOf(r.Named("magnet")).magneticPole = 1; }},
    };

    run untouched(true);
    for (int k = 0; k < 240; ++k)
        untouched.Step();

    for (const edit& e : edits)
    {
        SCOPED_TRACE(e.name);
        run kept(true), fresh(false);
        // Long enough for everything to rest, so that nothing is placed anew by itself.
        for (int k = 0; k < 120; ++k)
        {
            kept.Step();
            fresh.Step();
        }
        EXPECT_EQ(Checksum(kept.list), Checksum(fresh.list));
        e.apply(kept);
        e.apply(fresh);
        for (int k = 0; k < 120; ++k)
        {
            kept.Step();
            fresh.Step();
            if (Checksum(kept.list) != Checksum(fresh.list))
            {
                ADD_FAILURE() << "the two part at step " << k << " after the edit";
                break;
            }
        }
        EXPECT_EQ(kept.announced, fresh.announced);
        EXPECT_NE(Checksum(kept.list), Checksum(untouched.list)) << "the edit changes what happens";
    }
}

TEST(PhysicsStepCache, AnEntityListedTwiceAndTwoSharingATransformStepAsTheyAlwaysHave)
{
    // Each entry is moved in its turn, and every shape is placed from where all the moves
    // left it; an entry met twice takes its force twice. Regenerate the value only on
    // purpose: it was recorded from the step that gathered, moved and placed in three
    // separate passes.
    physicstest::world w;
    bodyRecipe floor;
    floor.name = "floor";
    floor.scale = {10, 1, 1, 1};
    floor.isStatic = true;
    w.Add(floor);
    bodyRecipe box;
    bodyRecipe magnet = floor;
    magnet.name = "magnet";
    magnet.position = {-3, 3, 0, 0};
    magnet.scale = {1, 1, 1, 1};
    magnet.pole = 1;
    magnet.strength = 30.0f;
    magnet.range = 2.0f;
    w.Add(magnet);
    box.name = "twice";
    box.position = {-2, 1.2f, 0, 0};
    box.velocity = {0.5f, 0, 0, 0};
    box.pole = -1;
    box.strength = 30.0f;
    box.range = 2.0f;
    entity& twice = w.Add(box);
    box.pole = 0;
    box.name = "sharing";
    box.position = {2, 1.5f, 0, 0};
    box.angularVelocity = 1.0f;
    entity& sharing = w.Add(box);
    box.name = "sharer";
    entity& sharer = w.Add(box);
    sharer.SetComponent(ct::transform, sharing.GetComponent(ct::transform));
    BodyOf(sharer).velocity = {-0.3f, 0.2f, 0, 0};
    w.list.push_back(&twice);
    for (int k = 0; k < 240; ++k)
        w.Step();
    EXPECT_EQ(Checksum(w.list), 11917066711956179651ull);
}

TEST(PhysicsStepCache, EntitiesFreedBetweenStepsAreNeverReadAgain)
{
    // A level unloaded and another loaded between two steps: the kept entries of the
    // first level's entities must not be followed into freed memory (the sanitizer runs
    // catch a read), and the new level steps as under a fresh step.
    run kept(true), fresh(false);
    for (int k = 0; k < 30; ++k)
    {
        kept.Step();
        fresh.Step();
    }
    for (run* r : {&kept, &fresh})
    {
        r->list.clear();
        r->owned.clear();
        for (int k = 0; k < 12; ++k)
        {
            bodyRecipe box;
            box.name = "new" + std::to_string(k);
            box.position = {k * 1.5f, 0.5f * k, 0, 0};
            box.isStatic = k % 3 == 0;
            r->owned.push_back(physicstest::MakeBody(box));
            r->list.push_back(r->owned.back().get());
        }
    }
    for (int k = 0; k < 60; ++k)
    {
        kept.Step();
        fresh.Step();
    }
    EXPECT_EQ(Checksum(kept.list), Checksum(fresh.list));
    EXPECT_EQ(kept.announced, fresh.announced);
}
