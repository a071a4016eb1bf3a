#pragma once
// The moving half of a physics body: mass properties, motion, surface and magnet
// settings. Position and rotation are not here: they live in the entity's transform.
#include "engine/component.h"
#include "math/vector4.h"

#include <cstdint>

class physics;

namespace magneticPoleValue
{
inline constexpr int32_t Negative = -1;
inline constexpr int32_t Neutral = 0;
inline constexpr int32_t Positive = 1;
} // namespace magneticPoleValue

class rigidBody : public component
{
public:
    physics* owner = nullptr; // set by the physics component that holds this body

    // Computed from the collider and density when the physics component is built; never
    // stored in files. A zero inverse mass makes the body immovable.
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    float mass = 0.0f;
    float inverseMass = 0.0f;

    vector4 velocity{0, 0, 0, 0}; // world units per second
    vector4 force{0, 0, 0, 0};    // gathered during one step
    float restitution = 0.0f;     // stored and edited; contacts are resolved without bounce
    float angularVelocity = 0.0f; // radians per second
    float density = 1.0f;
    float staticFriction = 0.002f;
    float dynamicFriction = 0.002f;
    bool rotationalLock = false;
    bool xLock = false;
    bool yLock = false;
    int32_t magneticPole = magneticPoleValue::Neutral;
    float magneticStrength = 0.0f;
    float magnetRange = 0.0f;

    // A copy of every value, the owner and the mass properties included.
    std::shared_ptr<component> Clone() const override;

    // No mass, no density, no turning: what a static body is.
    void MakeImmovable();
};

// 1 / value for a positive value whose inverse is finite, else 0: a body of zero,
// negative or vanishing mass (or inertia) is treated as immovable (or unturnable).
float InverseOrZero(float value);
