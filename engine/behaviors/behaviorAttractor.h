#pragma once
// "bt_attractor": keeps its entity's pole opposite to the player's, so that it pulls the player.
#include "engine/behaviors/behavior.h"

#include <cstdint>

class behaviorAttractor : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    // The owner and the found player.
    std::shared_ptr<behavior> Clone() const override;

    // Found by Init; not owned.
    entity* m_player = nullptr;
};

// Shared with the repeller: the level's player (the first entity of archetype "player" in
// the level's space), and the poles of the player and of `self`; false when either has
// no physics.
entity* FindLevelPlayer();
bool ReadPoles(const entity* player, const entity* self, int32_t& playerPole, int32_t& ownPole);
