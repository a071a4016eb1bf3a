#include "engine/systems/physicssystem.h"

#include "engine/componentkeys.h"

physicsSystem::physicsSystem() : entitySystem({}, {ct::transform, ct::physics}) {}
