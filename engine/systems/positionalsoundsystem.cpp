#include "engine/systems/positionalsoundsystem.h"

#include "engine/componentkeys.h"

positionalSoundSystem::positionalSoundSystem() : entitySystem({}, {ct::transform, ct::sound}) {}
