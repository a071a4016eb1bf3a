#pragma once
// Stand-in for the sprite animation system: animated, drawn, placed entities at a fixed
// 60 Hz, running while paused.
#include "engine/entitysystem.h"

class animationSystem : public entitySystem
{
public:
    animationSystem();
};
