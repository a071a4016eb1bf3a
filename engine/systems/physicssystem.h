#pragma once
// Stand-in for the physics step, the game system's first child: it takes the bodies
// ("ct_transform", "ct_physics") and does nothing with them yet.
#include "engine/entitysystem.h"

class physicsSystem : public entitySystem
{
public:
    physicsSystem();
};
