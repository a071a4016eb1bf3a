#pragma once
// "bt_repeller": keeps its entity's pole equal to the player's, so that it pushes the player away.
#include "engine/behaviors/behavior.h"

class behaviorRepeller : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    // The owner and the found player.
    std::shared_ptr<behavior> Clone() const override;

    // Found by Init; not owned.
    entity* m_player = nullptr;
};
