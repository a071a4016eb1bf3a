#pragma once
// Stand-in for animation-driven particles: every loop iteration, paused with the game.
#include "engine/entitysystem.h"

class animationParticlesSystem : public entitySystem
{
public:
    animationParticlesSystem();
};
