#pragma once
// The physics system: the game system's first child, stepped at the game's 120 Hz and
// skipped while paused. Each tick it runs one physics step over the bodies of the visible
// space ("ct_transform" and "ct_physics"), broadcasting a messageCollisionDetected for
// every touching pair, and keeps the bodies' magnet fields and the player's magnet sound
// in step with which magnets are in range of each other.
#include "engine/entitysystem.h"
#include "engine/systems/physicsstep.h"

#include <cstdint>
#include <functional>
#include <vector>

class component;

class physicsSystem : public entitySystem
{
public:
    physicsSystem();
    ~physicsSystem() override;

    // One step of the system's fixed time step over the active members, in list order.
    void Update() override;

    // Sets "warpFrequency" to 7.5 and "warpSpeed" to 26 in range or 4.85 out of range
    // (the speed negated for pole -1) on the renderer's magnet effect.
    static void SetMagnetFieldParams(component& renderer, int32_t pole, bool inRange);

    // Every active member with a pole gets its out-of-range field, for when the player
    // turns neutral (a body that loses its pole keeps its last field until then).
    void ResetMagnetVisuals();

    // The step itself, with this step's contacts and magnet pairs.
    physicsStep step;

private:
    std::vector<entity*> bodies_; // the active members, refilled every step
};

// Writes one parameter of a renderer's magnet-effect shader handler. The renderers belong
// to the graphics layer, which installs the writer; it is expected to leave a renderer
// without such a handler alone. Without a writer the magnet fields are not shown.
using magnetFieldWriter = std::function<void(component& renderer, const char* parameter, float value)>;
void SetMagnetFieldWriter(magnetFieldWriter writer);
