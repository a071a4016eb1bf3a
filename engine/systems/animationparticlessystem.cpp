#include "engine/systems/animationparticlessystem.h"

#include "engine/componentkeys.h"

animationParticlesSystem::animationParticlesSystem()
    : entitySystem({}, {ct::animation, ct::particleEmitters, ct::animationParticles})
{
}
