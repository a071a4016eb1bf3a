#pragma once
// Bounces the particles of interactable emitters off nearby polygon bodies whose
// collider has isInteractableParts set. Runs once per loop iteration after the particle
// system has moved the particles; paused with the game. It works on two key groups,
// whose membership is decided when an entity is added and not tested again.
#include "engine/entitysystem.h"

class interactiveParticlesSystem : public entitySystem
{
public:
    // Group 0: a "ct_transform" and a "ct_physics" whose collider lets particles bounce.
    class physicsKey : public Key
    {
    public:
        physicsKey();
        bool Test(const std::shared_ptr<component>& c) override;
    };

    // Group 1: a "ct_transform" and a "ct_particleEmitters" with an interactable emitter.
    class particlesKey : public Key
    {
    public:
        particlesKey();
        bool Test(const std::shared_ptr<component>& c) override;
    };

    interactiveParticlesSystem();

    // Every particle entity against every body within sqrt(370) units (entity positions,
    // all four components); each interactable emitter against a polygon collider.
    void Update() override;
};

// The squared distance between a particle entity and a body beyond which they are not tested.
inline constexpr float cParticleBodyReachSquared = 370.0f;
