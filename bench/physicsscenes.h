#pragma once
// The scenes the physics benchmarks step, as plain recipes, so that the step and the
// physics library it is measured against build the very same bodies:
//   B1 a typical level: 270 static boxes of varied scale and rotation, 2 moving static
//      platforms, 25 dynamic boxes, 3 discs, 4 magnets and a rotation-locked player box;
//   B2 a pile of 300 dynamic boxes on a floor between two walls;
//   B3 n bodies, a tenth of them movable.
// Every body is the unit square of half-extent 0.5 under its scale, or a disc of radius
// 0.25 x scale x; density 1, static and dynamic friction 0.002.
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "math/vector4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace benchScenes
{

// The step's time step: 1/120 s as the game's clock hands it over.
inline const float dt = static_cast<float>(8333333) / 1e9f;
inline constexpr int cSettleSteps = 240;
inline constexpr int cTimedSteps = 1200;

// The same numbers on every machine (the standard distributions are not).
class numbers
{
public:
    explicit numbers(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Uniform(float low, float high)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    uint32_t state;
};

struct recipe
{
    vector4 position{0, 0, 0, 0};
    float rotation = 0.0f;
    vector4 scale{1, 1, 1, 1};
    bool isStatic = false; // with a velocity: a moving platform
    bool circle = false;
    vector4 velocity{0, 0, 0, 0};
    bool rotationalLock = false;
    int32_t pole = 0;
    float strength = 0.0f;
    float range = 0.0f;
    const char* archetype = "";
};

using recipes = std::vector<recipe>;

// The recipes as the game's entities, in their order.
class scene
{
public:
    explicit scene(const recipes& all)
    {
        for (const recipe& r : all)
            Add(r);
    }

    std::vector<std::unique_ptr<entity>> owned;
    std::vector<entity*> list;

private:
    void Add(const recipe& s)
    {
        auto e = std::make_unique<entity>();
        e->archetype = s.archetype;
        auto t = std::make_shared<transform>();
        t->position = s.position;
        t->rotation = s.rotation;
        t->scale = s.scale;
        e->SetComponent(ct::transform, t);
        auto body = std::make_shared<rigidBody>();
        body->velocity = s.velocity;
        body->rotationalLock = s.rotationalLock;
        body->magneticPole = s.pole;
        body->magneticStrength = s.strength;
        body->magnetRange = s.range;
        std::shared_ptr<collider> c;
        if (s.circle)
            c = std::make_shared<colliderCircle>(1.0f, transform(), false, false);
        else
            c = std::make_shared<colliderPolygon>();
        e->SetComponent(ct::physics, std::make_shared<physics>(c, body, s.isStatic));
        list.push_back(e.get());
        owned.push_back(std::move(e));
    }
};

// B1: a level of ground segments, ledges, slopes and walls, with a few things on them.
inline recipes TypicalLevel()
{
    recipes s;
    numbers r(1);
    int statics = 0;
    // Ground: 90 segments of 4 x 1 along x.
    for (int i = 0; i < 90; ++i, ++statics)
        s.push_back({.position = {i * 4.0f, 0, 0, 0}, .scale = {4, 1, 1, 1}, .isStatic = true});
    // Ledges and slopes above the ground, and walls.
    while (statics < 270)
    {
        const float x = r.Uniform(0, 356);
        const float y = r.Uniform(3, 30);
        const bool slope = r.Uniform(0, 1) < 0.3f;
        const bool wall = !slope && r.Uniform(0, 1) < 0.2f;
        recipe b;
        b.position = {x, y, 0, 0};
        b.isStatic = true;
        b.scale =
            wall ? vector4{1, r.Uniform(3, 8), 1, 1} : vector4{r.Uniform(2, 8), r.Uniform(0.5f, 1.5f), 1, 1};
        b.rotation = slope ? r.Uniform(-0.6f, 0.6f) : 0.0f;
        s.push_back(b);
        ++statics;
    }
    // Two moving platforms.
    s.push_back(
        {.position = {60, 8, 0, 0}, .scale = {4, 0.5f, 1, 1}, .isStatic = true, .velocity = {0.8f, 0, 0, 0}});
    s.push_back({.position = {200, 5, 0, 0},
                 .scale = {4, 0.5f, 1, 1},
                 .isStatic = true,
                 .velocity = {0, 0.4f, 0, 0}});
    // Dynamic boxes dropped along the ground, and three discs.
    for (int i = 0; i < 25; ++i)
        s.push_back({.position = {8.0f + i * 14.0f, 1.6f + r.Uniform(0, 2), 0, 0},
                     .rotation = r.Uniform(-0.3f, 0.3f)});
    for (int i = 0; i < 3; ++i)
        s.push_back({.position = {30.0f + i * 100.0f, 2.0f, 0, 0}, .scale = {2, 2, 1, 1}, .circle = true});
    // Four magnets: three fixed blocks and one loose box, near the player.
    s.push_back({.position = {96, 4, 0, 0}, .isStatic = true, .pole = 1, .strength = 40, .range = 3});
    s.push_back({.position = {104, 4, 0, 0}, .isStatic = true, .pole = -1, .strength = 40, .range = 3});
    s.push_back({.position = {110, 1.5f, 0, 0}, .isStatic = true, .pole = 1, .strength = 40, .range = 3});
    s.push_back({.position = {92, 1.2f, 0, 0}, .pole = -1, .strength = 20, .range = 2});
    // The player.
    s.push_back({.position = {100, 1.2f, 0, 0},
                 .scale = {0.8f, 1.6f, 1, 1},
                 .rotationalLock = true,
                 .pole = 1,
                 .strength = 30,
                 .range = 3,
                 .archetype = "player"});
    return s;
}

// B2: 300 boxes in a loose pile, 20 wide and 15 high, on a floor between two walls.
inline recipes Pile()
{
    recipes s;
    numbers r(2);
    s.push_back({.position = {0, 0, 0, 0}, .scale = {40, 1, 1, 1}, .isStatic = true});
    s.push_back({.position = {-14, 10, 0, 0}, .scale = {1, 20, 1, 1}, .isStatic = true});
    s.push_back({.position = {14, 10, 0, 0}, .scale = {1, 20, 1, 1}, .isStatic = true});
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            s.push_back(
                {.position = {-11.4f + column * 1.2f + r.Uniform(-0.05f, 0.05f), 1.05f + row * 1.05f, 0, 0},
                 .rotation = r.Uniform(-0.05f, 0.05f)});
    return s;
}

// B3: n bodies, a tenth of them boxes falling onto the rest, spread so that the density
// stays the same at every n.
inline recipes Scattered(int n)
{
    recipes s;
    numbers r(3);
    const int movable = n / 10;
    const int statics = n - movable;
    const float width = 6.0f * static_cast<float>(statics) / 10.0f;
    for (int i = 0; i < statics; ++i)
        s.push_back({.position = {r.Uniform(0, width), r.Uniform(0, 60), 0, 0},
                     .rotation = r.Uniform(0, 1) < 0.3f ? r.Uniform(-0.5f, 0.5f) : 0.0f,
                     .scale = {r.Uniform(1, 4), r.Uniform(0.5f, 1.5f), 1, 1},
                     .isStatic = true});
    for (int i = 0; i < movable; ++i)
        s.push_back({.position = {r.Uniform(0, width), r.Uniform(62, 70), 0, 0}});
    return s;
}

} // namespace benchScenes
