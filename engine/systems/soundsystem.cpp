#include "engine/systems/soundsystem.h"

#include "engine/componentkeys.h"

soundSystem::soundSystem() : entitySystem({}, {ct::sound})
{
    SetRate(60);
    EnableFixedStep();
    pausable = false;
}

void soundSystem::PlayOneShot(const std::string& /*eventPath*/) {}
