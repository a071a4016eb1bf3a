#include "engine/systems/inputsystem.h"

inputSystem::inputSystem()
{
    pausable = false;
}

bool inputSystem::ReceiveMessage(const std::shared_ptr<message>& /*m*/)
{
    return true;
}
