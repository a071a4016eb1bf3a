/*
 * Bounces particles off bodies by pairing two key groups and leaving the collision itself to each
 * emitter. The constructor registers the bodies first and the particle entities second, and Update
 * relies on that order when it reads the groups of the current space. The keys decide who enters a
 * group, while Update checks distance, emitter flag and collider kind on each pass.
 */
#include "engine/systems/interactiveparticlessystem.h"

#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "math/placement.h"

interactiveParticlesSystem::physicsKey::physicsKey() : Key(ct::physics) {}

bool interactiveParticlesSystem::physicsKey::Test(const std::shared_ptr<component>& c)
{
    const auto* body = dynamic_cast<const physics*>(c.get());
    return body && body->collider && body->collider->isInteractableParts;
}

interactiveParticlesSystem::particlesKey::particlesKey() : Key(ct::particleEmitters) {}

bool interactiveParticlesSystem::particlesKey::Test(const std::shared_ptr<component>& c)
{
    const auto* bundle = dynamic_cast<const particleEmitterBundle*>(c.get());
    if (!bundle)
        return false;
    // One interactable emitter admits the whole bundle, so Update has to test the flag again for
    // each emitter.
    for (const particleEmitter& e : bundle->emitters)
        if (e.settings.isInteractable)
            return true;
    return false;
}

interactiveParticlesSystem::interactiveParticlesSystem()
{
    AddKeyGroup({std::make_shared<Key>(ct::transform), std::make_shared<physicsKey>()});
    AddKeyGroup({std::make_shared<Key>(ct::transform), std::make_shared<particlesKey>()});
}

void interactiveParticlesSystem::Update()
{
    if (currentSpace < 0 || currentSpace >= spaceCount)
        return;
    const auto& groups = keyGroupMembers[currentSpace];
    if (groups.size() < 2)
        return;
    const std::vector<entity*>& bodies = groups[0];
    const std::vector<entity*>& particleEntities = groups[1];

    for (entity* E : particleEntities)
    {
        auto* bundle = E->Get<particleEmitterBundle>(ct::particleEmitters);
        const auto* ET = E->Get<transform>(ct::transform);
        if (!bundle || !ET)
            continue;
        for (entity* B : bodies)
        {
            const auto* body = B->Get<physics>(ct::physics);
            auto* BT = B->Get<transform>(ct::transform);
            if (!body || !body->collider || !BT)
                continue;
            // Both sides are squared, which spares a square root: entities 19 units apart give 361
            // and go on, 20 apart give 400 and are skipped.
            if (LengthSquared4(ET->position - BT->position) > cParticleBodyReachSquared)
                continue;
            // Bodies with another collider kind can be in the group, but they are passed over
            // here.
            for (particleEmitter& e : bundle->emitters)
                if (e.settings.isInteractable && body->collider->GetColliderType() == colliderKind::Polygon)
                    e.CollideWithPolygon(*BT, *body->collider);
        }
    }
}
