#include "engine/systems/entitygraphicssystem.h"

#include "engine/componentkeys.h"

entityGraphicsSystem::entityGraphicsSystem() : entitySystem({}, {ct::transform, ct::renderer}) {}
