#pragma once
// Stand-in for the distance parameters of sound entities: every loop iteration, paused with the game.
#include "engine/entitysystem.h"

class positionalSoundSystem : public entitySystem
{
public:
    positionalSoundSystem();
};
