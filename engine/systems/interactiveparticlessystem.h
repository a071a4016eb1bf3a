#pragma once
// Stand-in for particles that bounce off colliders: every entity, with two key groups
// (bodies, then particle entities), every loop iteration, paused with the game. The
// narrowed key tests come with the physics and emitter components.
#include "engine/entitysystem.h"

class interactiveParticlesSystem : public entitySystem
{
public:
    interactiveParticlesSystem();
};
