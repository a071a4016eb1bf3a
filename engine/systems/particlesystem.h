#pragma once
// Stand-in for the particle simulation: emitter entities every loop iteration, paused with the game.
#include "engine/entitysystem.h"

class particleSystem : public entitySystem
{
public:
    particleSystem();
};
