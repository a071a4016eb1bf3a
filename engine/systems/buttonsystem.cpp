#include "engine/systems/buttonsystem.h"

#include "engine/componentkeys.h"

buttonSystem::buttonSystem() : entitySystem({ct::button, ct::transform}, {ct::renderer, ct::animation})
{
    pausable = false;
}

bool buttonSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    messageQueue.push_back(m);
    return false;
}

void buttonSystem::PostUpdate()
{
    messageQueue.clear();
}
