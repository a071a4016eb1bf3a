/*
 * Ties the particle emitters of an entity to the animation cell it is showing. Each update fetches
 * the three components, tests the current frame against the trigger's list and restarts the
 * emitters that bear the trigger's name. Nothing is remembered between updates.
 */
#include "engine/systems/animationparticlessystem.h"

#include "engine/component/animation/animation.h"
#include "engine/component/animationparticles/animationparticles.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/componentkeys.h"

#include <cstring>

namespace
{
// Null stands for a missing key as well as for a component of another type, so one test per
// pointer covers both.
template <typename T> T* Find(const componentMap& m, const char* key)
{
    const auto found = m.find(key);
    return found == m.end() ? nullptr : dynamic_cast<T*>(found->second.get());
}
} // namespace

animationParticlesSystem::animationParticlesSystem()
    : entitySystem({}, {ct::animation, ct::particleEmitters, ct::animationParticles})
{
}

void animationParticlesSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    const auto* anim = Find<animation>(b, ct::animation);
    auto* bundle = Find<particleEmitterBundle>(b, ct::particleEmitters);
    const auto* trigger = Find<animationParticles>(b, ct::animationParticles);
    if (!anim || !bundle || !trigger)
        return;
    if (!trigger->Lists(static_cast<int32_t>(anim->currentFrame)))
        return;
    // Names compare as zero-terminated texts, as the editor's name fields hold them.
    for (particleEmitter& e : bundle->emitters)
        if (std::strcmp(e.settings.emitterName.c_str(), trigger->emitterName.c_str()) == 0)
            e.Restart();
}
