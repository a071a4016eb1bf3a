#include "engine/systems/particlesystem.h"

#include "engine/componentkeys.h"

particleSystem::particleSystem() : entitySystem({}, {ct::particleEmitters, ct::transform}) {}
