#pragma once
// Stand-in for the frame-triggered sound effects: a fixed 60 Hz, paused with the game.
#include "engine/entitysystem.h"

class animationSfxSystem : public entitySystem
{
public:
    animationSfxSystem();
};
