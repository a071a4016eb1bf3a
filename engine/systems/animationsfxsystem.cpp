#include "engine/systems/animationsfxsystem.h"

#include "engine/componentkeys.h"

animationSfxSystem::animationSfxSystem() : entitySystem({}, {ct::animation, ct::sound, ct::animationSfx})
{
    SetRate(60);
    EnableFixedStep();
}
