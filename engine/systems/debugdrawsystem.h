#pragma once
// Stand-in for debug drawing: every entity, every loop iteration, paused with the game.
#include "engine/entitysystem.h"

class debugDrawSystem : public entitySystem
{
public:
    debugDrawSystem();
};
