#pragma once
// Stand-in for the level-transition summary: every entity, running while paused.
#include "engine/entitysystem.h"

class levelTransitionSystem : public entitySystem
{
public:
    levelTransitionSystem();
};
