/*
 * Fetches an entity's emitter bundle and transform, and leaves the stepping itself to each
 * emitter's Update; an entity lacking either component is skipped.
 */
#include "engine/systems/particlesystem.h"

#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/componentkeys.h"

particleSystem::particleSystem() : entitySystem({}, {ct::particleEmitters, ct::transform}) {}

void particleSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    const auto bundleAt = b.find(ct::particleEmitters);
    const auto placeAt = b.find(ct::transform);
    if (bundleAt == b.end() || placeAt == b.end())
        return;
    auto* bundle = dynamic_cast<particleEmitterBundle*>(bundleAt->second.get());
    const auto* place = dynamic_cast<const transform*>(placeAt->second.get());
    if (!bundle || !place)
        return;
    // Read once, so that all emitters of the bundle advance by the same step.
    const float dt = DeltaSeconds();
    for (particleEmitter& e : bundle->emitters)
        e.Update(dt, *place);
}
