#include "engine/systems/animationsystem.h"

#include "engine/componentkeys.h"

animationSystem::animationSystem() : entitySystem({}, {ct::animation, ct::renderer, ct::transform})
{
    SetRate(60);
    EnableFixedStep();
    pausable = false;
}
