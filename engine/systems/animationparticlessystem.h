#pragma once
// Restarts the named emitters of an entity while its animation shows a listed frame: on
// every tick the frame is listed, whether the animation plays or has finished. This is
// what switches emitters that start on a trigger on. Paused with the game.
#include "engine/entitysystem.h"

class animationParticlesSystem : public entitySystem
{
public:
    // Members: entities with "ct_animation", "ct_particleEmitters" and "ct_animationParticles".
    animationParticlesSystem();

    void UpdateEntity(const componentMap& a, const componentMap& b) override;
};
