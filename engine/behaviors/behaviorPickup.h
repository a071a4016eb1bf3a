#pragma once
// "bt_pickup": marks a collectible with its number among the level's collectibles.
#include "engine/behaviors/behavior.h"

#include <cstdint>

class behaviorPickup : public behavior
{
public:
    // Copies the number.
    std::shared_ptr<behavior> Clone() const override;

    int32_t pickupID = 0;
};
