#pragma once
// The settings of one particle emitter, as stored in "ct_particleEmitters": spawn rate,
// pool size, lifetimes, random ranges, colours, scales, launch velocity, on/off cycle,
// interaction with colliders, and the renderer its particles are drawn with. The values
// here are the ones a key absent from the file leaves.
#include "engine/component/renderer/renderer.h"
#include "math/vector4.h"

#include <cstdint>
#include <string>

struct emitterSettings
{
    // How gameplay and animation particles find the emitter.
    std::string emitterName = "default";
    vector4 constantAcceleration{0, 0, 0, 0}; // of every particle; x and y are used
    float initialScale = 1.0f;                // at spawn, before the random spread
    float finalScale = 1.0f;                  // at the end of a life, before the spread
    float randomScaleFactor = 0.0f;           // half-width of the spread added to both scales
    float randomLifetime = 0.0f;              // width of the range added to the lifetime
    float randomAngle = 0.0f;                 // radians; half-width added to the launch angle
    vector4 randomPosition{0, 0, 0, 0};       // half-widths of the spawn position range (x, y, z)
    vector4 offset{0, 0, 0, 0};               // spawn position relative to the entity
    vector4 intialColor{1, 1, 1, 1};          // RGBA at spawn (the stored key is spelled so)
    vector4 finalColor{1, 1, 1, 1};           // RGBA at the end of a life
    ::renderer particleRender;                // draws the particles
    float rotationalVelocity = 0.0f;          // rad/s; 0 turns particles along their travel
    float initialAngle = 0.0f;                // radians
    float initialVelocity = 1.0f;             // launch speed
    int32_t numberOfParticles = 100;          // pool size and most live particles
    float totalLifetime = 10.0f;              // seconds until the emitter stops; 0 never
    float totalParticleLifetime = 2.0f;       // base lifetime of a particle
    int32_t particlesPerSecond = 10;          // spawn rate; 0 or less never spawns
    float particleOnTime = 0.0f;              // seconds of the on phase
    float particleOffTime = 0.0f;             // seconds of the off phase
    bool isStartOnTrigger = false;            // starts stopped, waiting for a restart
    bool isInteractable = false;              // particles bounce off interactable polygons
    float particleRestitution = 1.0f;         // base bounce factor
    bool markedForDeletion = false;           // set in the editor; not saved, and nothing removes it yet
};
