#include "engine/systems/particlegraphicssystem.h"

#include "engine/componentkeys.h"

particleGraphicsSystem::particleGraphicsSystem()
    : entitySystem({}, {ct::transform, ct::renderer, ct::particleEmitters})
{
}
