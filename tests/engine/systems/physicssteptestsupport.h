#pragma once
// Scenes for the physics step tests: bodies built the way the level files build them, an
// outlet that records what the step hands out, and a small world that owns its entities
// and steps them at the game's rate.
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/systems/physicsstep.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace physicstest
{

// The fixed step of the game system: 10^9 / 120 ns in whole nanoseconds, as a float.
inline const float dt = static_cast<float>(8333333) / 1e9f;

struct bodyRecipe
{
    std::string name = "body";
    vector4 position{0, 0, 0, 0};
    float rotation = 0.0f;
    vector4 scale{1, 1, 1, 1};
    bool isStatic = false;
    bool circle = false;    // a circle of radius parameter 1 (contact radius 0.25 x scale x)
    float halfWidth = 0.5f; // polygon half extents before the entity scale
    float halfHeight = 0.5f;
    vector4 velocity{0, 0, 0, 0};
    float angularVelocity = 0.0f;
    float density = 1.0f;
    bool ghost = false;
    bool rotationalLock = false;
    bool xLock = false;
    bool yLock = false;
    int32_t pole = 0;
    float strength = 0.0f;
    float range = 0.0f;
    std::string archetype;
};

inline std::unique_ptr<entity> MakeBody(const bodyRecipe& s)
{
    auto e = std::make_unique<entity>();
    e->name = s.name;
    e->archetype = s.archetype;
    auto t = std::make_shared<transform>();
    t->position = s.position;
    t->rotation = s.rotation;
    t->scale = s.scale;
    e->SetComponent(ct::transform, t);

    auto body = std::make_shared<rigidBody>();
    body->velocity = s.velocity;
    body->angularVelocity = s.angularVelocity;
    body->density = s.density;
    body->rotationalLock = s.rotationalLock;
    body->xLock = s.xLock;
    body->yLock = s.yLock;
    body->magneticPole = s.pole;
    body->magneticStrength = s.strength;
    body->magnetRange = s.range;

    std::shared_ptr<collider> shapeHolder;
    if (s.circle)
    {
        shapeHolder = std::make_shared<colliderCircle>(1.0f, transform(), s.ghost, false);
    }
    else
    {
        const float w = s.halfWidth;
        const float h = s.halfHeight;
        const std::vector<vector4> corners = {{-w, -h, 0, 0}, {w, -h, 0, 0}, {w, h, 0, 0}, {-w, h, 0, 0}};
        shapeHolder = std::make_shared<colliderPolygon>(corners, transform(), s.ghost, false);
    }
    e->SetComponent(ct::physics, std::make_shared<physics>(shapeHolder, body, s.isStatic));
    return e;
}

inline transform& TransformOf(const entity& e)
{
    return *e.Get<transform>(ct::transform);
}

inline rigidBody& BodyOf(const entity& e)
{
    return *e.Get<physics>(ct::physics)->rigidBody;
}

// Keeps everything the step hands out.
class recordingOutlet : public physicsStepOutlet
{
public:
    struct sound
    {
        component* target;
        bool inRange;
        float envBlueRed;
    };
    struct visual
    {
        entity* body;
        int32_t pole;
        bool inRange;
    };

    void Collision(const std::shared_ptr<message>& m) override
    {
        messages.push_back(std::static_pointer_cast<messageCollisionDetected>(m));
    }
    void PlayerMagnetSound(component& target, bool inRange, float envBlueRed) override
    {
        sounds.push_back({&target, inRange, envBlueRed});
    }
    void MagnetVisual(entity& body, int32_t pole, bool inRange) override
    {
        visuals.push_back({&body, pole, inRange});
    }

    void Clear()
    {
        messages.clear();
        sounds.clear();
        visuals.clear();
    }

    std::vector<std::shared_ptr<messageCollisionDetected>> messages;
    std::vector<sound> sounds;
    std::vector<visual> visuals;
};

// Bodies in list order, stepped at the game's rate.
class world
{
public:
    entity& Add(const bodyRecipe& s)
    {
        owned.push_back(MakeBody(s));
        list.push_back(owned.back().get());
        return *owned.back();
    }

    // One step; the outlet keeps only this step's news.
    void Step()
    {
        outlet.Clear();
        step.Run(list, dt, outlet);
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::vector<std::unique_ptr<entity>> owned;
    std::vector<entity*> list;
    physicsStep step;
    recordingOutlet outlet;
};

// The bits of every position, rotation and velocity, folded together: any change of any
// result changes it.
inline uint64_t Checksum(const std::vector<entity*>& list)
{
    uint64_t hash = 1469598103934665603ull;
    auto fold = [&hash](float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const entity* e : list)
    {
        const transform& t = TransformOf(*e);
        const rigidBody& b = BodyOf(*e);
        for (float v : {t.position.x, t.position.y, t.position.z, t.position.w, t.rotation, b.velocity.x,
                        b.velocity.y, b.angularVelocity})
            fold(v);
    }
    return hash;
}

} // namespace physicstest
