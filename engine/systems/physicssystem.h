#pragma once
// The physics system: the game system's first child, stepped at the game's 120 Hz and
// skipped while paused. Each tick it runs one physics step over the bodies of the visible
// space ("ct_transform" and "ct_physics"), broadcasting a messageCollisionDetected for
// every touching pair, and keeps the bodies' magnet fields and the player's magnet sound
// in step with which magnets are in range of each other.
#include "engine/entitysystem.h"
#include "engine/systems/physicsstep.h"

#include <cstdint>
#include <vector>

class renderer;

class physicsSystem : public entitySystem
{
public:
    physicsSystem();
    ~physicsSystem() override;

    // One step of the system's fixed time step over the active members, in list order.
    void Update() override;

    // On the renderer's MagnetEffect pass: "warpFrequency" 7.5 and "warpSpeed" 26 in
    // range or 4.85 out of range, the speed negated for pole -1. A renderer without
    // that pass is left alone.
    static void SetMagnetFieldParams(renderer& r, int32_t pole, bool inRange);

    // Every active member with a pole gets its out-of-range field, for when the player
    // turns neutral (a body that loses its pole keeps its last field until then).
    void ResetMagnetVisuals();

    // The step itself, with this step's contacts and magnet pairs.
    physicsStep step;

private:
    std::vector<entity*> bodies_; // the active members, refilled every step
};
