#include "engine/systems/debugdrawsystem.h"

debugDrawSystem::debugDrawSystem()
{
    acceptAll = true;
}
