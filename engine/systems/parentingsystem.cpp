#include "engine/systems/parentingsystem.h"

#include "engine/componentkeys.h"

parentingSystem::parentingSystem() : entitySystem({}, {ct::parent, ct::transform}) {}
