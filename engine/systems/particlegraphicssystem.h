#pragma once
// Stand-in for the render list of particles, a child of the graphics system.
#include "engine/entitysystem.h"

class particleGraphicsSystem : public entitySystem
{
public:
    particleGraphicsSystem();
};
