#include "engine/systems/leveltransitionsystem.h"

levelTransitionSystem::levelTransitionSystem()
{
    acceptAll = true;
    pausable = false;
}
