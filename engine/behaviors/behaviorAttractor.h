#pragma once
// "bt_attractor": keeps its entity's pole opposite to the player's, so that it pulls the player.
#include "engine/behaviors/behavior.h"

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
