#include "engine/systems/interactiveparticlessystem.h"

#include "engine/componentkeys.h"

interactiveParticlesSystem::interactiveParticlesSystem()
{
    AddKeyGroup({std::make_shared<Key>(ct::transform), std::make_shared<Key>(ct::physics)});
    AddKeyGroup({std::make_shared<Key>(ct::transform), std::make_shared<Key>(ct::particleEmitters)});
}
