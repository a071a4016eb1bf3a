#pragma once
// Steps every particle emitter of every entity with "ct_particleEmitters" and
// "ct_transform", once per loop iteration over the whole time since the last tick.
// Paused with the game, so particles freeze during a pause.
#include "engine/entitysystem.h"

class particleSystem : public entitySystem
{
public:
    particleSystem();

    // Each emitter of the bundle, in order, by the tick's step under the entity transform.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
};
