#pragma once
// The editors of the behaviours' tunable values, one per behaviour type, and the
// registry that finds them by type. Each draws its behaviour's widgets, writes the
// values back and answers whether this call changed one that counts.
#include "engine/behaviors/behavior.h"
#include "engine/factory.h"

#include <cstdint>
#include <memory>

using behaviorEditor = bool (*)(const std::shared_ptr<behavior>& b);

bool EditPlayerBehavior(const std::shared_ptr<behavior>& b);
bool EditMovingPlatformBehavior(const std::shared_ptr<behavior>& b);
bool EditCheckpointBehavior(const std::shared_ptr<behavior>& b);
bool EditArmBehavior(const std::shared_ptr<behavior>& b);
bool EditAttractorBehavior(const std::shared_ptr<behavior>& b);
bool EditRepellerBehavior(const std::shared_ptr<behavior>& b);
bool EditTimerBehavior(const std::shared_ptr<behavior>& b);
bool EditCollectibleBehavior(const std::shared_ptr<behavior>& b);
bool EditCameraBehavior(const std::shared_ptr<behavior>& b);
bool EditTutorialImageBehavior(const std::shared_ptr<behavior>& b);
bool EditCreditsBehavior(const std::shared_ptr<behavior>& b);

class behaviorsFactory : public factory<int32_t, behaviorEditor>
{
public:
    behaviorsFactory(); // the eleven editors
};
